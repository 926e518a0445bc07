#include "ui/UIVisualEffectViewX.h"

#include "ui/ImageBlur.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

UIVisualEffectViewX::UIVisualEffectViewX(QWidget* parent)
    : QWidget(parent), m_borderColor(Qt::transparent), m_tint(Qt::transparent)
{
}

void UIVisualEffectViewX::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_layer.setBorderColor(color);
}

void UIVisualEffectViewX::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_layer.setBorderWidth(width);
}

void UIVisualEffectViewX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
    m_layer.setMasksToBounds(radius > 0);
}

void UIVisualEffectViewX::setBlurRadius(double radius)
{
    m_blurRadius = radius;
    // The view leaves itself out of the window it captures through its effect.
    m_layer.setKeepsEffect(radius > 0);
    queueBackdrop();
}

void UIVisualEffectViewX::setEffectTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

QImage UIVisualEffectViewX::backdrop(int margin)
{
    QWidget* top = window();
    const qreal ratio = devicePixelRatioF();
    const QRect area = QRect(mapTo(top, QPoint(0, 0)), size()).adjusted(-margin, -margin, margin, margin);
    QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (top == this)
        return image;
    m_layer.setHiddenForCapture(true);
    top->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_layer.setHiddenForCapture(false);
    return image;
}

void UIVisualEffectViewX::refreshBackdrop()
{
    m_captureQueued = false;
    if (!(m_blurRadius > 0) || !isVisible()) {
        m_backdrop = QImage();
        return;
    }
    // The blur reaches a little beyond the view, so its edges blend with what
    // is around it rather than with nothing.
    const int margin = static_cast<int>(std::ceil(3 * m_blurRadius));
    const qreal ratio = devicePixelRatioF();
    QImage blurred =
        ui::blurredImage(backdrop(margin), m_blurRadius * ratio)
            .copy(QRect(QPoint(static_cast<int>(margin * ratio), static_cast<int>(margin * ratio)), size() * ratio));
    blurred.setDevicePixelRatio(ratio);
    if (blurred != m_backdrop) {
        m_backdrop = blurred;
        update();
    }
}

void UIVisualEffectViewX::queueBackdrop()
{
    // What lies beneath is looked at after the window has drawn, never while
    // it draws; a changed backdrop draws the view again.
    if (m_captureQueued)
        return;
    m_captureQueued = true;
    QTimer::singleShot(0, this, &UIVisualEffectViewX::refreshBackdrop);
}

void UIVisualEffectViewX::paintEvent(QPaintEvent*)
{
    if (m_layer.isHiddenForCapture())
        return;
    QPainter painter(this);
    if (m_blurRadius > 0) {
        if (!m_backdrop.isNull())
            painter.drawImage(QPoint(0, 0), m_backdrop);
        if (m_tint.isValid() && m_tint.alpha() > 0)
            painter.fillRect(rect(), m_tint);
        queueBackdrop();
    }
    m_layer.paintBorder(painter);
}
