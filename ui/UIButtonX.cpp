#include "ui/UIButtonX.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

UIButtonX::UIButtonX(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void UIButtonX::mousePressEvent(QMouseEvent* event)
{
    // A key fades while the finger is on it.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.6);
    setGraphicsEffect(effect);
    QPushButton::mousePressEvent(event);
}

void UIButtonX::mouseReleaseEvent(QMouseEvent* event)
{
    setGraphicsEffect(nullptr);
    QPushButton::mouseReleaseEvent(event);
}
