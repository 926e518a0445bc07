/*
 * Builds platform alerts tinted in the shared home text colour: either bare, for the caller to
 * complete, or as a ready one-button alert presented at once.
 */
#include "app/AlertForm.h"

#include "app/SharedColors.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/overlays/AlertController.h"

namespace AlertForm {

platform::AlertController* tintedAlert(const QString& title, const QString& message)
{
    auto* alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
    // Without that colour the alert keeps the platform's default tint.
    if (const auto& tint = SharedColors::textColorHome())
        alert->setTintColor(*tint);
    return alert;
}

void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle)
{
    auto* alert = tintedAlert(title, message);
    alert->addAction({actionTitle, platform::AlertAction::Style::Default, {}});
    alert->present(&screen, true);
}

} // namespace AlertForm
