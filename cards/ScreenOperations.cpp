#include "cards/ScreenOperations.h"

#include "platform/NavigationController.h"
#include "platform/Storyboard.h"

namespace ScreenOperations {

void showSettings(platform::ViewController& screen)
{
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return;
    platform::ViewController* settings = board->instantiateViewControllerWithIdentifier(QStringLiteral("settingsVC"));
    if (!settings)
        return;
    if (auto* nav = screen.navigationController())
        nav->pushViewController(settings, true);
    else
        settings->deleteLater();
}

} // namespace ScreenOperations
