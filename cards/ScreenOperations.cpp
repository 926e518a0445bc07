#include "cards/ScreenOperations.h"

#include "app/RezOdevi.h"
#include "app/ScreenStack.h"
#include "app/SettingsVC.h"
#include "cards/DetailViewController.h"
#include "platform/qt/overlays/ProgressHUD.h"

namespace ScreenOperations {

void showCardDetails(std::shared_ptr<RezOdevi> record, platform::ViewController& screen)
{
    auto* details = ScreenStack::instantiate<DetailViewController>(QStringLiteral("detailView"));
    if (details)
        details->cardDetails = std::move(record);
    ScreenStack::push(details, screen);
}

void showSettings(platform::ViewController& screen)
{
    ScreenStack::push(ScreenStack::instantiate<SettingsVC>(QStringLiteral("settingsVC")), screen);
}

void hideProgress(platform::ViewController& screen)
{
    platform::ProgressHUD::hideHUDForView(screen.view(), true);
}

void hideProgress(const QPointer<platform::ViewController>& screen)
{
    if (screen)
        hideProgress(*screen);
}

} // namespace ScreenOperations
