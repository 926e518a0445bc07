/*
 * Publishes the screen's preferred status-bar style on its window each time the screen is shown;
 * the style is light only when lightStatusBar is set.
 */
#include "ui/UIViewControllerX.h"

#include <QShowEvent>
#include <QVariant>

UIViewControllerX::UIViewControllerX(QWidget* parent) : platform::ViewController(parent) {}

UIViewControllerX::StatusBarStyle UIViewControllerX::preferredStatusBarStyle() const
{
    return m_lightStatusBar ? StatusBarStyle::LightContent : StatusBarStyle::Default;
}

void UIViewControllerX::showEvent(QShowEvent* event)
{
    platform::ViewController::showEvent(event);
    window()->setProperty(kStatusBarStyleProperty, static_cast<int>(preferredStatusBarStyle()));
}
