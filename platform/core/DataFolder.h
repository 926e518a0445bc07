#pragma once

#include <filesystem>

namespace platform {

// The user's data folder: the store, the user defaults and the events file live
// here. TARVOLEN_DATA_DIR redirects it (every test does); otherwise it is the
// XDG data folder of the application. The folder is created when missing.
std::filesystem::path userDataFolder();

} // namespace platform
