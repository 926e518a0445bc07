#include "cards/ScreenOperations.h"

#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"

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
