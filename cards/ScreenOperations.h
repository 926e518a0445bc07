#pragma once

class QString;
namespace platform {
class ViewController;
}

// Screen operations that several screens share.
namespace ScreenOperations {
// Pushes the settings screen on the caller's navigation stack; a caller
// outside a navigation stack opens nothing.
void showSettings(platform::ViewController& screen);
} // namespace ScreenOperations
