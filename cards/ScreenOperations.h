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
// The one-button alert of the system: title, message and one default action
// that only closes it, tinted in the shared colour "textColorHome".
void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle);
} // namespace ScreenOperations
