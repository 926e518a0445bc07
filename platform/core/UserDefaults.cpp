#include "platform/core/UserDefaults.h"

#include "platform/core/Console.h"
#include "platform/core/DataFolder.h"

#include <plist/plist.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Larger files are not user defaults this application wrote; libplist also
// takes lengths as 32-bit numbers.
constexpr std::uintmax_t kMaximumFileSize = 64u * 1024u * 1024u;

std::string temporaryPrefix(const std::filesystem::path& file)
{
    return "." + file.filename().string() + ".tmp-";
}

std::string errnoText(int error)
{
    return std::generic_category().message(error);
}

bool writeAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Whether bytes the encoder made read back as a dictionary. libplist takes
// texts that are not UTF-8 from a file, but cannot write them back readably.
bool readsBack(const char* bytes, uint32_t length)
{
    plist_t parsed = nullptr;
    plist_from_bin(bytes, length, &parsed);
    const bool dictionary = parsed && plist_get_node_type(parsed) == PLIST_DICT;
    if (parsed)
        plist_free(parsed);
    return dictionary;
}

bool writableAgain(plist_t root)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    const bool readable = bytes && readsBack(bytes, length);
    if (bytes)
        plist_to_bin_free(bytes);
    return readable;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }
        i += length;
    }
    return true;
}

// Whether every key and text, at any depth, is UTF-8 without NUL. libplist
// takes others from a file but writes them back changed (a key cut at its
// first bad byte can then land on another key), so a write would lose values;
// its copy of a text with a NUL inside is shorter than the length it keeps,
// and reading such a key stops the program. The XML form copies keys and
// texts as they stand (data goes in Base64), so it is checked instead of
// each node. This application never writes either.
bool onlyPlainTexts(plist_t root)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    if (!xml)
        return false;
    const std::string_view text(xml, length);
    const bool plain = text.find('\0') == std::string_view::npos && isUtf8(text);
    plist_to_xml_free(xml);
    return plain;
}

// The dictionary with each key once, holding what a read of that key gives;
// `parsed` itself when no key repeats, otherwise a copy (and `parsed` freed).
// A file can name one key twice; a set or a removal would change only the
// entry a read finds, and the next read would find the other one.
plist_t withUniqueKeys(plist_t parsed, bool& hadRepeats)
{
    std::vector<std::string> keys;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(parsed, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(parsed, iterator, &key, &value);
        if (!key)
            break;
        keys.emplace_back(key);
        std::free(key);
    }
    std::free(iterator);
    hadRepeats = std::set<std::string>(keys.begin(), keys.end()).size() != keys.size();
    if (!hadRepeats)
        return parsed;

    plist_t unique = plist_new_dict();
    for (const auto& key : keys) {
        if (!plist_dict_get_item(unique, key.c_str()))
            plist_dict_set_item(unique, key.c_str(), plist_copy(plist_dict_get_item(parsed, key.c_str())));
    }
    plist_free(parsed);
    return unique;
}

plist_t item(void* root, std::string_view key)
{
    return plist_dict_get_item(static_cast<plist_t>(root), std::string(key).c_str());
}

} // namespace

std::filesystem::path UserDefaults::standardFilePath()
{
    return userDataFolder() / "UserDefaults.plist";
}

UserDefaults::UserDefaults(std::filesystem::path file) : m_file(std::move(file))
{
    load();
}

UserDefaults::~UserDefaults()
{
    if (m_root)
        plist_free(static_cast<plist_t>(m_root));
}

UserDefaults::UserDefaults(UserDefaults&& other) noexcept
    : m_file(std::move(other.m_file)), m_root(std::exchange(other.m_root, nullptr)), m_unsaved(other.m_unsaved)
{
}

UserDefaults& UserDefaults::operator=(UserDefaults&& other) noexcept
{
    if (this != &other) {
        if (m_root)
            plist_free(static_cast<plist_t>(m_root));
        m_file = std::move(other.m_file);
        m_root = std::exchange(other.m_root, nullptr);
        m_unsaved = other.m_unsaved;
    }
    return *this;
}

void UserDefaults::load()
{
    m_root = plist_new_dict();
    removeStaleTemporaryFiles();

    std::error_code ec;
    const auto status = std::filesystem::status(m_file, ec);
    if (!std::filesystem::exists(status))
        return;
    if (!std::filesystem::is_regular_file(status)) {
        setAside("it is not a regular file");
        return;
    }
    const auto size = std::filesystem::file_size(m_file, ec);
    if (ec || size > kMaximumFileSize) {
        setAside(ec ? "its size could not be read" : "it is too large");
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        setAside("it could not be read");
        return;
    }
    plist_t parsed = nullptr;
    if (!bytes.empty())
        plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    if (!parsed || plist_get_node_type(parsed) != PLIST_DICT) {
        if (parsed)
            plist_free(parsed);
        setAside("it is not a property list holding a dictionary");
        return;
    }
    // Otherwise the first write would replace it by a file no start can read.
    if (!onlyPlainTexts(parsed) || !writableAgain(parsed)) {
        plist_free(parsed);
        setAside("it holds a text that is not UTF-8");
        return;
    }
    bool hadRepeats = false;
    plist_t unique = withUniqueKeys(parsed, hadRepeats);
    if (hadRepeats)
        Console::log("User defaults file " + m_file.string() +
                     " names a key more than once; each keeps the value it reads as");
    plist_free(static_cast<plist_t>(m_root));
    m_root = unique;
}

void UserDefaults::setAside(const std::string& reason)
{
    // Keep every unreadable file: a later one never replaces an earlier one.
    std::filesystem::path aside;
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = m_file;
        aside += ".unreadable-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec))
            break;
    }
    std::filesystem::rename(m_file, aside, ec);
    if (ec) {
        Console::log("User defaults file " + m_file.string() + " is unreadable (" + reason +
                     ") and could not be set aside: " + ec.message() + "; starting with empty defaults");
        return;
    }
    Console::log("User defaults file " + m_file.string() + " is unreadable (" + reason + "); set aside as " +
                 aside.string() + "; starting with empty defaults");
}

void UserDefaults::removeStaleTemporaryFiles() const
{
    // A writer killed between creating its temporary file and renaming it
    // leaves the file behind. Only files of processes that are gone are removed.
    const std::string prefix = temporaryPrefix(m_file);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string pidText = name.substr(prefix.size());
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos || pidText.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(pidText));
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code removeError;
            std::filesystem::remove(entry.path(), removeError);
        }
    }
}

bool UserDefaults::contains(std::string_view key) const
{
    return item(m_root, key) != nullptr;
}

std::optional<UserDefaults::Data> UserDefaults::dataForKey(std::string_view key) const
{
    plist_t node = item(m_root, key);
    if (!PLIST_IS_DATA(node))
        return std::nullopt;
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
    return Data(first, first + (bytes ? length : 0));
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    plist_t node = item(m_root, key);
    if (!PLIST_IS_STRING(node))
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, length) : std::string();
}

std::optional<std::int64_t> UserDefaults::integerForKey(std::string_view key) const
{
    plist_t node = item(m_root, key);
    if (!PLIST_IS_UINT(node))
        return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // Property lists hold signed integers; libplist hands them out as their
    // 64-bit pattern.
    return static_cast<std::int64_t>(value);
}

std::optional<double> UserDefaults::realForKey(std::string_view key) const
{
    plist_t node = item(m_root, key);
    if (!PLIST_IS_REAL(node))
        return std::nullopt;
    double value = 0;
    plist_get_real_val(node, &value);
    return value;
}

std::optional<double> UserDefaults::numberForKey(std::string_view key) const
{
    if (auto real = realForKey(key))
        return real;
    if (auto integer = integerForKey(key))
        return static_cast<double>(*integer);
    return std::nullopt;
}

bool UserDefaults::setData(std::string_view key, const Data& value)
{
    plist_dict_set_item(static_cast<plist_t>(m_root), std::string(key).c_str(),
                        plist_new_data(reinterpret_cast<const char*>(value.data()), value.size()));
    return write();
}

bool UserDefaults::setString(std::string_view key, std::string_view value)
{
    plist_dict_set_item(static_cast<plist_t>(m_root), std::string(key).c_str(),
                        plist_new_string(std::string(value).c_str()));
    return write();
}

bool UserDefaults::setInteger(std::string_view key, std::int64_t value)
{
    plist_dict_set_item(static_cast<plist_t>(m_root), std::string(key).c_str(),
                        plist_new_uint(static_cast<uint64_t>(value)));
    return write();
}

bool UserDefaults::setDouble(std::string_view key, double value)
{
    plist_dict_set_item(static_cast<plist_t>(m_root), std::string(key).c_str(), plist_new_real(value));
    return write();
}

bool UserDefaults::removeObject(std::string_view key)
{
    if (!contains(key))
        return synchronize();
    plist_dict_remove_item(static_cast<plist_t>(m_root), std::string(key).c_str());
    return write();
}

bool UserDefaults::synchronize()
{
    return m_unsaved ? write() : true;
}

bool UserDefaults::write()
{
    m_unsaved = true;
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(static_cast<plist_t>(m_root), &bytes, &length);
    if (!bytes || !readsBack(bytes, length)) {
        if (bytes)
            plist_to_bin_free(bytes);
        Console::log("User defaults could not be encoded; " + m_file.string() + " keeps its previous content");
        return false;
    }

    const std::filesystem::path folder = m_file.parent_path().empty() ? "." : m_file.parent_path();
    const std::filesystem::path temporary = folder / (temporaryPrefix(m_file) + std::to_string(::getpid()));
    std::string failure;
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = "cannot create " + temporary.string() + ": " + errnoText(errno);
    } else {
        if (!writeAll(fd, bytes, length))
            failure = "cannot write " + temporary.string() + ": " + errnoText(errno);
        else if (::fsync(fd) != 0)
            failure = "cannot flush " + temporary.string() + ": " + errnoText(errno);
        if (::close(fd) != 0 && failure.empty())
            failure = "cannot close " + temporary.string() + ": " + errnoText(errno);
        if (failure.empty() && ::rename(temporary.c_str(), m_file.c_str()) != 0)
            failure = "cannot replace " + m_file.string() + ": " + errnoText(errno);
        if (!failure.empty())
            ::unlink(temporary.c_str());
    }
    plist_to_bin_free(bytes);

    if (!failure.empty()) {
        Console::log("User defaults not written (" + failure + "); " + m_file.string() + " keeps its previous content");
        return false;
    }
    syncFolder(folder);
    m_unsaved = false;
    return true;
}

} // namespace platform
