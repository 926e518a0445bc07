/*
 * Opens scenes of the "Main" interface file by identifier and pushes them onto the calling
 * screen's navigation controller, and wraps the progress overlay and the one-action alert. Each
 * opening path instantiates first and then pushes. A screen of the wrong class, or one with no
 * navigation controller to take it, is handed to deleteLater instead of being shown.
 */
#include "cards/ScreenOperations.h"

#include "app/RezOdevi.h"
#include "app/SettingsVC.h"
#include "app/SharedColors.h"
#include "cards/DetailViewController.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/overlays/AlertController.h"
#include "platform/qt/overlays/ProgressHUD.h"

namespace ScreenOperations {

namespace {

// A new screen of the scene, when the interface file makes it of the expected
// class; anything else is discarded and nothing opens.
template <typename Screen> Screen* instantiate(const QString& identifier)
{
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return nullptr;
    platform::ViewController* created = board->instantiateViewControllerWithIdentifier(identifier);
    auto* screen = qobject_cast<Screen*>(created);
    // Only an object of another class is released here; a null result has nothing to release.
    if (!screen && created)
        created->deleteLater();
    return screen;
}

void push(platform::ViewController* created, platform::ViewController& screen)
{
    if (!created)
        return;
    // Without a navigation controller the new screen has no stack to join, so it is released
    // instead of shown.
    if (auto* nav = screen.navigationController())
        nav->pushViewController(created, true);
    else
        created->deleteLater();
}

} // namespace

void showCardDetails(std::shared_ptr<RezOdevi> record, platform::ViewController& screen)
{
    auto* details = instantiate<DetailViewController>(QStringLiteral("detailView"));
    // The record is assigned before the push; when instantiation fails, the record is dropped and
    // push returns at once.
    if (details)
        details->cardDetails = std::move(record);
    push(details, screen);
}

void showSettings(platform::ViewController& screen)
{
    push(instantiate<SettingsVC>(QStringLiteral("settingsVC")), screen);
}

void hideProgress(platform::ViewController& screen)
{
    platform::ProgressHUD::hideHUDForView(screen.view(), true);
}

void hideProgress(const QPointer<platform::ViewController>& screen)
{
    // A QPointer reads as null once its screen is destroyed, so the overlay call is skipped.
    if (screen)
        hideProgress(*screen);
}

void showAlert(platform::ViewController& screen, const QString& title, const QString& message,
               const QString& actionTitle)
{
    auto* alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
    // When the shared colour is not defined, the alert keeps its default tint.
    if (const auto& tint = SharedColors::textColorHome())
        alert->setTintColor(*tint);
    alert->addAction({actionTitle, platform::AlertAction::Style::Default, {}});
    alert->present(&screen, true);
}

} // namespace ScreenOperations
