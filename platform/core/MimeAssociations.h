#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Which applications the desktop associates with a MIME type, read the way
// the freedesktop.org association files are meant to be read: the
// mimeapps.list files (desktop-specific ones first, the user's before the
// system's, their default, added and removed associations) and the
// mimeinfo.cache of each applications folder. An application counts only
// when its .desktop file is installed and not hidden.
class MimeAssociations {
public:
    struct Folders {
        // Configuration folders, highest precedence first ($XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS).
        std::vector<std::filesystem::path> configDirs;
        // Data folders, highest precedence first ($XDG_DATA_HOME, then $XDG_DATA_DIRS).
        std::vector<std::filesystem::path> dataDirs;
        // The current desktops, lower case ($XDG_CURRENT_DESKTOP).
        std::vector<std::string> desktops;
    };

    // The folders the XDG variables name, with their documented defaults.
    static Folders foldersFromEnvironment();

    explicit MimeAssociations(Folders folders);

    // Whether some installed application is associated with the type
    // (for a link scheme, "x-scheme-handler/<scheme>").
    bool hasApplicationFor(const std::string& mimeType) const;

private:
    std::vector<std::filesystem::path> mimeappsLists() const;
    bool isInstalled(const std::string& desktopId) const;

    Folders m_folders;
};

} // namespace platform
