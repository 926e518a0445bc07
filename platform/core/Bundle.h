#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The application's resource folder, found beside the executable
// (<exe dir>/resources) unless TARVOLEN_RESOURCE_DIR names another.
class Bundle {
public:
    static const Bundle& main();
    // Points the main bundle at another folder (tests use their own resources);
    // returns the folder it had.
    static std::filesystem::path setMainResourcePath(std::filesystem::path root);

    explicit Bundle(std::filesystem::path root) : m_root(std::move(root)) {}

    const std::filesystem::path& resourcePath() const { return m_root; }
    // "name" of type "type": <root>/name.type, or nothing when there is no such file.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type) const;

private:
    std::filesystem::path m_root;
};

} // namespace platform
