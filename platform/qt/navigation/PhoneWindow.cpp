/*
 * Sizes the window to the main screen's bounds and keeps the root screen filling it. The root's
 * appearance calls run once per root: at once if the window is already visible, otherwise on the
 * first show. The overlay stack is created as a child of the window.
 */
#include "platform/qt/navigation/PhoneWindow.h"

#include "platform/core/Screen.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/overlays/OverlayStack.h"

#include <QResizeEvent>
#include <cmath>

namespace platform {

PhoneWindow::PhoneWindow(QWidget* parent) : QWidget(parent), m_overlays(new OverlayStack(this))
{
    const auto size = Screen::mainScreen().bounds();
    // Screen bounds are floating point, and lround rounds half away from zero, so a width of 390.5
    // becomes 391 pixels.
    resize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
    setMinimumSize(320, 480);
    setWindowTitle(QStringLiteral("Tarvolen"));
    setObjectName(QStringLiteral("window"));
}

PhoneWindow* PhoneWindow::of(const QWidget* widget)
{
    return widget ? qobject_cast<PhoneWindow*>(widget->window()) : nullptr;
}

void PhoneWindow::setRootViewController(ViewController* controller)
{
    // Setting the same controller again returns early, so it is neither deleted nor shown a second
    // time.
    if (m_root == controller)
        return;
    // deleteLater defers deletion to the event loop, so code still running inside the old root can
    // return first.
    if (m_root)
        m_root->deleteLater();
    m_root = controller;
    m_rootAppeared = false;
    if (!controller)
        return;
    // The window becomes the controller's owner, and lower() puts it beneath the window's other
    // children, so layers parented to the window stay above it.
    controller->setParent(this);
    // view() runs the controller's loading steps first if they have not run yet.
    controller->view()->setGeometry(rect());
    controller->lower();
    // While the window is hidden, appearance waits for showEvent, and m_rootAppeared records
    // whether it has happened.
    if (isVisible()) {
        controller->beginAppearance(true, false);
        controller->show();
        controller->endAppearance(true, false);
        m_rootAppeared = true;
    }
}

void PhoneWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Overlays follow the window themselves.
    if (m_root)
        m_root->setGeometry(rect());
}

void PhoneWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag keeps a later hide and show from repeating the root's appearance calls.
    if (m_root && !m_rootAppeared) {
        m_rootAppeared = true;
        m_root->beginAppearance(true, false);
        m_root->show();
        m_root->endAppearance(true, false);
    }
}

} // namespace platform
