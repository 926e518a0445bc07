#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The application's user defaults: a dictionary of named values kept in a
// property-list file. Each change is written through at once, atomically
// (temporary file, flushed to disk, renamed over the old one), so a process
// killed mid-write leaves either the previous file or the new one.
//
// A file that does not read as a property list with a dictionary at its top,
// or that holds a key or text that is not UTF-8 (which could not be written
// back readably), is renamed aside and reported on the console; the defaults
// then start empty. Values of kinds this class does not hand out (dates,
// arrays, ...) are kept and written back untouched. A file is only ever
// replaced by one that reads back.
class UserDefaults {
public:
    using Data = std::vector<std::uint8_t>;

    // "UserDefaults.plist" in the user's data folder.
    static std::filesystem::path standardFilePath();

    // Reads `file` (a missing file gives empty defaults).
    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    UserDefaults(UserDefaults&& other) noexcept;
    UserDefaults& operator=(UserDefaults&& other) noexcept;

    const std::filesystem::path& filePath() const { return m_file; }

    bool contains(std::string_view key) const;
    // Each getter gives nothing when the key is absent or holds another kind.
    std::optional<Data> dataForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<std::int64_t> integerForKey(std::string_view key) const;
    std::optional<double> realForKey(std::string_view key) const;
    // A real, or an integer as a double.
    std::optional<double> numberForKey(std::string_view key) const;

    // Each setter stores the value and writes the file. On a failed write it
    // returns false after a console line; the value stays in memory and goes
    // to disk with the next write that succeeds.
    bool setData(std::string_view key, const Data& value);
    bool setString(std::string_view key, std::string_view value);
    bool setInteger(std::string_view key, std::int64_t value);
    bool setDouble(std::string_view key, double value);
    bool removeObject(std::string_view key);

    // Writes the file again if an earlier write failed; true when the file
    // holds every value.
    bool synchronize();

private:
    void load();
    void setAside(const std::string& reason);
    void removeStaleTemporaryFiles() const;
    bool write();

    std::filesystem::path m_file;
    void* m_root = nullptr; // the dictionary, a libplist node
    bool m_unsaved = false;
};

} // namespace platform
