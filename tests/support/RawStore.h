#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace testsupport {

// A second connection to the application's store file, as another program
// would hold it.
class RawStore {
public:
    explicit RawStore(const std::filesystem::path& path);
    ~RawStore();
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    int exec(const char* sql);
    // How many lookups the file holds.
    long long count();
    // Deletions fail from now on, whoever asks, until allowDeletes(). False
    // when the store does not take the change.
    bool refuseDeletes();
    bool allowDeletes();

private:
    sqlite3* m_db = nullptr;
};

} // namespace testsupport
