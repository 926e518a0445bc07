#pragma once

class QString;
namespace platform {
class AlertController;
class ViewController;
} // namespace platform

// The system's own alerts, tinted in the shared colour "textColorHome". Every
// subsystem's screens may use them: they need only the app's colours.
namespace AlertForm {

// A new alert of that title and message, tinted; the caller adds its actions
// and presents it.
platform::AlertController* tintedAlert(const QString& title, const QString& message);

// The one-button alert of the system: title, message and one default action
// that only closes it, tinted in the shared colour "textColorHome".
void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle);

} // namespace AlertForm
