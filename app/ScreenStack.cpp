/*
 * Navigation helpers that act only when the screen sits in a navigation controller, and otherwise
 * do nothing.
 */
#include "app/ScreenStack.h"

#include "platform/qt/navigation/NavigationController.h"

#include <QImage>

namespace ScreenStack {

void push(platform::ViewController* created, platform::ViewController& screen)
{
    if (!created)
        return;
    // Without a stack, deleteLater disposes of the unpushed screen once the event loop runs.
    if (auto* nav = screen.navigationController())
        nav->pushViewController(created, true);
    else
        created->deleteLater();
}

void showBar(platform::ViewController& screen)
{
    if (auto* nav = screen.navigationController()) {
        nav->setNavigationBarHidden(false);
        nav->navigationBar()->setShadowImage(QImage());
    }
}

void popAndHideBar(platform::ViewController& screen)
{
    if (auto* nav = screen.navigationController()) {
        nav->popViewControllerAnimated(true);
        nav->setNavigationBarHidden(true);
    }
}

} // namespace ScreenStack
