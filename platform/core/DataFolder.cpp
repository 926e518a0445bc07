/*
 * Picks the data folder in this order: the current services' folder, then TARVOLEN_DATA_DIR, then
 * XDG_DATA_HOME/tarvolen, then HOME/.local/share/tarvolen, and finally tarvolen under the temp
 * directory. It then creates the folder.
 */
#include "platform/core/DataFolder.h"

#include "platform/core/Services.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path fromEnv(const char* name)
{
    const char* v = std::getenv(name);
    // An unset variable and an empty one both count as absent, so the next choice is tried.
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path();
}
} // namespace

std::filesystem::path userDataFolder()
{
    std::filesystem::path folder = Services::current().dataFolder();
    if (folder.empty())
        folder = fromEnv("TARVOLEN_DATA_DIR");
    if (folder.empty()) {
        std::filesystem::path base = fromEnv("XDG_DATA_HOME");
        if (base.empty()) {
            std::filesystem::path home = fromEnv("HOME");
            base = home.empty() ? std::filesystem::temp_directory_path() : home / ".local" / "share";
        }
        folder = base / "tarvolen";
    }
    // The error_code swallows creation failures, so the path is returned whether or not it now
    // exists.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace platform
