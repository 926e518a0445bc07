#include "cards/ScreenOperations.h"

#include "app/SettingsVC.h"
#include "app/SharedColors.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/overlays/AlertController.h"

namespace ScreenOperations {

void showSettings(platform::ViewController& screen)
{
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return;
    platform::ViewController* created = board->instantiateViewControllerWithIdentifier(QStringLiteral("settingsVC"));
    auto* settings = qobject_cast<SettingsVC*>(created);
    if (!settings) {
        // A scene of another class opens nothing.
        if (created)
            created->deleteLater();
        return;
    }
    if (auto* nav = screen.navigationController())
        nav->pushViewController(settings, true);
    else
        settings->deleteLater();
}

void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle)
{
    auto* alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
    if (const auto& tint = SharedColors::textColorHome())
        alert->setTintColor(*tint);
    alert->addAction({actionTitle, platform::AlertAction::Style::Default, {}});
    alert->present(&screen, true);
}

} // namespace ScreenOperations
