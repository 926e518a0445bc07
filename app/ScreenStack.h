#pragma once

#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/ViewController.h"

#include <QString>

// How screens open one another on a navigation stack, and how the screens
// pushed above the keypad screens (result, settings, help) use its bar. Every
// subsystem's screens may use it: it needs only the platform.
namespace ScreenStack {

// A new screen of the interface file "Main"'s scene, when the file makes it of
// the expected class; anything else is discarded and nothing opens.
template <typename Screen> Screen* instantiate(const QString& identifier)
{
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return nullptr;
    platform::ViewController* created = board->instantiateViewControllerWithIdentifier(identifier);
    auto* screen = qobject_cast<Screen*>(created);
    if (!screen && created)
        created->deleteLater();
    return screen;
}

// Pushes created on the screen's navigation stack; a screen outside a
// navigation stack opens nothing, and created is discarded.
void push(platform::ViewController* created, platform::ViewController& screen);

// Shows the bar of the screen's stack with an empty shadow image: no hairline.
void showBar(platform::ViewController& screen);

// Pops the screen and hides the bar again, for the screen below.
void popAndHideBar(platform::ViewController& screen);

} // namespace ScreenStack
