#pragma once

#include <QPointer>

#include <memory>

class QString;
class RezOdevi;
namespace platform {
class ViewController;
}

// Screen operations that several screens share.
namespace ScreenOperations {
// Pushes the result screen for the record on the caller's navigation stack; the
// record is shared, not copied. A caller outside a navigation stack opens nothing.
void showCardDetails(std::shared_ptr<RezOdevi> record, platform::ViewController& screen);
// Pushes the settings screen on the caller's navigation stack; a caller
// outside a navigation stack opens nothing.
void showSettings(platform::ViewController& screen);
// Hides the progress overlay shown over the screen's view, animated; nothing
// when none is shown there.
void hideProgress(platform::ViewController& screen);
// The same for work queued for later: a screen that has gone meanwhile is
// neither kept alive nor touched.
void hideProgress(const QPointer<platform::ViewController>& screen);
// The one-button alert of the system: title, message and one default action
// that only closes it, tinted in the shared colour "textColorHome".
void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle);
} // namespace ScreenOperations
