#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// A note beside a store file saying that an unreadable store was moved aside,
// and where. It outlives the run that wrote it, so that a store set aside while
// the application was ending is still reported at the next start; whoever has
// told the user removes it.
class SetAsideNote {
public:
    explicit SetAsideNote(std::filesystem::path storeURL);

    // "<store file>.set-aside"
    const std::filesystem::path& url() const { return m_url; }

    // Where the store was moved; nothing when there is no note (or an empty one).
    std::optional<std::filesystem::path> setAsideURL() const;
    // Replaces the note; false when it could not be written.
    bool write(const std::filesystem::path& setAsideURL) const;
    void remove() const;

private:
    std::filesystem::path m_url;
};

} // namespace platform
