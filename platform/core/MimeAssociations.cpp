/*
 * Decides whether some installed application handles a MIME type by reading the XDG association
 * files. foldersFromEnvironment builds ordered configuration and data folders and lowercase
 * desktop names, and mimeappsLists turns them into candidate list paths. hasApplicationFor walks
 * those lists and then each mimeinfo.cache, asking isInstalled to resolve each id to a .desktop
 * file. Ids that an earlier list removes are skipped in every later list and cache. Missing or
 * unreadable files read as empty.
 */
#include "platform/core/MimeAssociations.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// An unset variable becomes an empty string, so callers treat unset and empty alike and fall back
// to the XDG defaults.
std::string environment(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Empty pieces are dropped: "a::b" gives {"a", "b"}, and an empty text gives no parts, which is
// why an unset XDG_CURRENT_DESKTOP adds no desktop names.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Carriage returns are trimmed too, so files with CRLF line ends compare equal; an all-blank line
// becomes empty.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The desktop ids a key-file group gives for the type: "group" -> list.
std::vector<std::string> entriesOf(const fs::path& file, const std::string& group, const std::string& mimeType)
{
    // A missing file gives an empty stream and so no ids. Every matching line in the group adds
    // its ids, so "text/html=a.desktop;;b.desktop;" gives two ids and a repeated key adds more.
    std::ifstream in(file);
    std::vector<std::string> ids;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Any other header ends the group, and a group that appears twice is read both times.
            inGroup = line == "[" + group + "]";
            continue;
        }
        if (!inGroup)
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos || trimmed(line.substr(0, eq)) != mimeType)
            continue;
        for (const auto& id : split(trimmed(line.substr(eq + 1)), ';'))
            ids.push_back(trimmed(id));
    }
    return ids;
}

// Only the two exact spellings shown count, and only inside the [Desktop Entry] group.
bool isHidden(const fs::path& desktopFile)
{
    std::ifstream in(desktopFile);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && (line == "Hidden=true" || line == "Hidden = true"))
            return true;
    }
    return false;
}

// The error_code overload makes a missing or unreadable path read as false instead of throwing.
bool isFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

// Example: with only HOME=/h set, configDirs is {/h/.config, /etc/xdg}, dataDirs is
// {/h/.local/share, /usr/local/share, /usr/share} and there are no desktops. With HOME unset too,
// the user folders are left out.
MimeAssociations::Folders MimeAssociations::foldersFromEnvironment()
{
    Folders folders;
    const std::string home = environment("HOME");
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty())
        configHome = home + "/.config";
    if (!configHome.empty())
        folders.configDirs.emplace_back(configHome);
    std::string configDirs = environment("XDG_CONFIG_DIRS");
    for (const auto& dir : split(configDirs.empty() ? "/etc/xdg" : configDirs, ':'))
        folders.configDirs.emplace_back(dir);

    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty())
        dataHome = home + "/.local/share";
    if (!dataHome.empty())
        folders.dataDirs.emplace_back(dataHome);
    std::string dataDirs = environment("XDG_DATA_DIRS");
    for (const auto& dir : split(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs, ':'))
        folders.dataDirs.emplace_back(dir);

    for (auto desktop : split(environment("XDG_CURRENT_DESKTOP"), ':')) {
        // Lower case, so "GNOME" looks for "gnome-mimeapps.list".
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        folders.desktops.push_back(desktop);
    }
    return folders;
}

MimeAssociations::MimeAssociations(Folders folders) : m_folders(std::move(folders)) {}

// Order: for each configuration folder, its desktop-specific lists in desktop order, then its
// mimeapps.list; then the same inside each data folder's applications. Paths are listed whether or
// not they exist.
std::vector<fs::path> MimeAssociations::mimeappsLists() const
{
    std::vector<fs::path> lists;
    auto addFrom = [&](const fs::path& dir) {
        for (const auto& desktop : m_folders.desktops)
            lists.push_back(dir / (desktop + "-mimeapps.list"));
        lists.push_back(dir / "mimeapps.list");
    };
    for (const auto& dir : m_folders.configDirs)
        addFrom(dir);
    for (const auto& dir : m_folders.dataDirs)
        addFrom(dir / "applications");
    return lists;
}

bool MimeAssociations::isInstalled(const std::string& desktopId) const
{
    // Empty, absolute or ".."-containing ids never match, so a lookup stays below an applications
    // folder.
    if (desktopId.empty() || desktopId.find("..") != std::string::npos || desktopId.front() == '/')
        return false;
    // An id names applications/<id>, or a file in a subfolder with its
    // folders joined by "-" ("kde-mail.desktop" is applications/kde/mail.desktop).
    std::vector<std::string> candidates{desktopId};
    // Indexes are used because push_back would invalidate a range-for. Each candidate spawns
    // variants with one more "-" turned into "/", so "a-b-c" also yields "a/b-c", "a-b/c" and
    // "a/b/c".
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t dash = candidates[i].find('-'); dash != std::string::npos;
             dash = candidates[i].find('-', dash + 1)) {
            std::string nested = candidates[i];
            nested[dash] = '/';
            // The duplicate check and the cap of 64 bound the growth, which would otherwise double
            // with each dash.
            if (std::find(candidates.begin(), candidates.end(), nested) == candidates.end() && candidates.size() < 64)
                candidates.push_back(nested);
        }
    // The first folder that holds the id decides, as it hides the others.
    for (const auto& dir : m_folders.dataDirs)
        for (const auto& candidate : candidates) {
            const fs::path file = dir / "applications" / candidate;
            // Data folders are the outer loop, so a hidden file in a higher folder makes the id
            // not installed even when a lower folder holds a visible one.
            if (isFile(file))
                return !isHidden(file);
        }
    return false;
}

bool MimeAssociations::hasApplicationFor(const std::string& mimeType) const
{
    // Holds ids removed by lists already read; a list's own Removed group is read after its
    // Default and Added groups, so it affects only later lists and the caches.
    std::set<std::string> removed;
    auto usable = [&](const std::string& id) { return !removed.count(id) && isInstalled(id); };
    for (const auto& list : mimeappsLists()) {
        if (!isFile(list))
            continue;
        // Any usable id returns at once; the default group is tried before added associations.
        for (const char* group : {"Default Applications", "Added Associations"})
            for (const auto& id : entriesOf(list, group, mimeType))
                if (usable(id))
                    return true;
        for (const auto& id : entriesOf(list, "Removed Associations", mimeType))
            removed.insert(id);
    }
    // The caches are read only after every list, in data-folder order, and the removed ids still
    // apply.
    for (const auto& dir : m_folders.dataDirs) {
        const fs::path cache = dir / "applications" / "mimeinfo.cache";
        if (!isFile(cache))
            continue;
        for (const auto& id : entriesOf(cache, "MIME Cache", mimeType))
            if (usable(id))
                return true;
    }
    return false;
}

} // namespace platform
