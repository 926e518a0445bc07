#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

namespace platform {

// Where a container's store lives and how it waits for another writer.
class PersistentStoreDescription {
public:
    // A file, or a store that lives in memory for as long as its container
    // (its url is then ignored).
    enum class StoreType { sqlite, inMemory };

    PersistentStoreDescription() = default;
    explicit PersistentStoreDescription(std::filesystem::path url) : m_url(std::move(url)) {}

    const std::filesystem::path& url() const { return m_url; }
    void setURL(std::filesystem::path url) { m_url = std::move(url); }

    // How long a save waits for another process that is writing the same store
    // before it fails. One process is the normal case, so a short wait is enough.
    std::chrono::milliseconds busyTimeout() const { return m_busyTimeout; }
    void setBusyTimeout(std::chrono::milliseconds timeout) { m_busyTimeout = timeout; }

    // Whether a store file that is damaged, no database, or written for another
    // data model is moved aside (kept under a new name beside it) and replaced
    // by a new, empty store, instead of failing the load. Off by default.
    bool setsAsideUnreadableStore() const { return m_setsAsideUnreadableStore; }
    void setSetsAsideUnreadableStore(bool setsAside) { m_setsAsideUnreadableStore = setsAside; }

    StoreType type() const { return m_type; }
    void setType(StoreType type) { m_type = type; }

    // Whether a store file that cannot be written (its folder or the file is
    // not writable) or cannot be opened (nor set aside, when asked) is
    // replaced, for the container's life, by an empty store in memory instead
    // of failing the load. The file is then left as it is. Off by default.
    bool fallsBackToMemory() const { return m_fallsBackToMemory; }
    void setFallsBackToMemory(bool fallsBack) { m_fallsBackToMemory = fallsBack; }

private:
    std::filesystem::path m_url;
    StoreType m_type = StoreType::sqlite;
    bool m_fallsBackToMemory = false;
    std::chrono::milliseconds m_busyTimeout{500};
    bool m_setsAsideUnreadableStore = false;
};

} // namespace platform
