#pragma once

#include <filesystem>

namespace platform {

// The user's data folder: the store, the user defaults and the events file live
// here. The current services name it when they set one (every test does);
// otherwise TARVOLEN_DATA_DIR redirects it, and by default it is the XDG data
// folder of the application. The folder is created when missing.
std::filesystem::path userDataFolder();

} // namespace platform
