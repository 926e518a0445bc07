/*
 * Holds a widget's drawing state as a layer: background, gradient colours and end points, border,
 * corners, masking, shadow, anchor point and transform. Each setter calls changed (the background
 * setter only when the colour differs). changed installs, updates or removes a LayerEffect on the
 * widget according to needsEffect, asks the widget to repaint and calls the change handler. Views
 * such as UIViewX call paintBackground and paintBorder from their paintEvent; both fill paths
 * built by roundedRect from the widget's rect and the corner radius.
 */
#include "ui/ViewLayer.h"

#include "platform/qt/AssetCatalog.h"
#include "ui/LayerEffect.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace ui {

ViewLayer::ViewLayer(QWidget* widget)
    : m_widget(widget), m_borderColor(platform::SystemColor::black()), m_shadowColor(platform::SystemColor::black())
{
}

ViewLayer::~ViewLayer()
{
    // The effect reads this layer while it draws: it goes first.
    if (m_effect && m_widget && m_widget->graphicsEffect() == m_effect)
        m_widget->setGraphicsEffect(nullptr);
}

LayerEffect* ViewLayer::effect() const
{
    return m_effect.data();
}

void ViewLayer::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    changed();
}

void ViewLayer::setColors(const QList<QColor>& colors)
{
    m_colors = colors;
    changed();
}

void ViewLayer::setStartPoint(QPointF point)
{
    m_startPoint = point;
    changed();
}

void ViewLayer::setEndPoint(QPointF point)
{
    m_endPoint = point;
    changed();
}

// The start and end points are unit coordinates, scaled to the bounds when painting: a vertical
// gradient runs from top to bottom, a horizontal one from left to right across the middle. Each of
// the three setters calls changed.
void ViewLayer::setTwoColorGradient(const QColor& first, const QColor& second, bool horizontal)
{
    setColors({first, second});
    if (horizontal) {
        setStartPoint({0, 0.5});
        setEndPoint({1, 0.5});
    } else {
        setStartPoint({0, 0});
        setEndPoint({0, 1});
    }
}

void ViewLayer::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    changed();
}

void ViewLayer::setBorderWidth(double width)
{
    m_borderWidth = width;
    changed();
}

void ViewLayer::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    changed();
}

void ViewLayer::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    changed();
}

void ViewLayer::setShadowOpacity(float opacity)
{
    m_shadowOpacity = opacity;
    changed();
}

void ViewLayer::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    changed();
}

void ViewLayer::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    changed();
}

void ViewLayer::setShadowOffset(QSizeF offset)
{
    m_shadowOffset = offset;
    changed();
}

void ViewLayer::setShadowPath(std::optional<QPainterPath> path)
{
    m_shadowPath = std::move(path);
    changed();
}

void ViewLayer::setAnchorPoint(QPointF point)
{
    m_anchorPoint = point;
    changed();
}

void ViewLayer::setTransform(const QTransform& transform)
{
    m_transform = transform;
    changed();
}

void ViewLayer::setKeepsEffect(bool keeps)
{
    m_keepsEffect = keeps;
    changed();
}

QTransform ViewLayer::transformInWidget() const
{
    const double ax = m_anchorPoint.x() * m_widget->width();
    const double ay = m_anchorPoint.y() * m_widget->height();
    // The transform is applied about the anchor in pixels: for a 100 by 50 widget with anchor
    // (0.5, 0.5), a point is moved by (-50, -25), transformed, then moved back, so a rotation
    // turns about the centre.
    return QTransform::fromTranslate(-ax, -ay) * m_transform * QTransform::fromTranslate(ax, ay);
}

bool ViewLayer::hasVisibleShadow() const
{
    return m_shadowOpacity > 0 && m_shadowColor.isValid() && m_shadowColor.alpha() > 0;
}

bool ViewLayer::needsEffect() const
{
    // Any one of these needs the graphics effect; with none of them the widget draws without an
    // effect.
    return m_keepsEffect || hasVisibleShadow() || !m_transform.isIdentity() || (m_masksToBounds && m_cornerRadius > 0);
}

void ViewLayer::changed()
{
    if (!m_widget)
        return;
    // Installs an effect the first time one is needed and removes it once it is no longer needed
    // (the widget deletes the effect it replaces); otherwise it tells an installed effect that the
    // layer changed.
    if (needsEffect() && !m_effect) {
        m_effect = new LayerEffect(*this);
        m_widget->setGraphicsEffect(m_effect);
    } else if (!needsEffect() && m_effect) {
        m_widget->setGraphicsEffect(nullptr);
    } else if (m_effect) {
        m_effect->layerChanged();
    }
    m_widget->update();
    if (m_changeHandler)
        m_changeHandler();
}

QPainterPath ViewLayer::roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    // A radius beyond half the shorter side rounds that side fully.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0)
        path.addRoundedRect(rect, r, r);
    else
        path.addRect(rect);
    return path;
}

QPainterPath ViewLayer::boundsPath() const
{
    return roundedRect(QRectF(m_widget->rect()), m_cornerRadius);
}

void ViewLayer::paintBackground(QPainter& painter) const
{
    const QRectF bounds(m_widget->rect());
    if (bounds.isEmpty())
        return;
    const bool hasBackground = m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0;
    if (!hasBackground && m_colors.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPainterPath path = boundsPath();
    // The background is filled first and the gradient over it, both within the rounded bounds.
    if (hasBackground)
        painter.fillPath(path, m_backgroundColor);
    if (!m_colors.isEmpty()) {
        const QPointF start(m_startPoint.x() * bounds.width(), m_startPoint.y() * bounds.height());
        const QPointF end(m_endPoint.x() * bounds.width(), m_endPoint.y() * bounds.height());
        QLinearGradient gradient(start, end);
        // A single colour fills evenly, which also avoids dividing by zero below.
        if (m_colors.size() == 1) {
            gradient.setColorAt(0, m_colors.front());
            gradient.setColorAt(1, m_colors.front());
        } else {
            // Stops are spread evenly: three colours sit at 0, 0.5 and 1.
            for (qsizetype i = 0; i < m_colors.size(); ++i)
                gradient.setColorAt(static_cast<double>(i) / static_cast<double>(m_colors.size() - 1), m_colors[i]);
        }
        painter.fillPath(path, gradient);
    }
    painter.restore();
}

void ViewLayer::paintBorder(QPainter& painter) const
{
    const QRectF bounds(m_widget->rect());
    if (!(m_borderWidth > 0) || !m_borderColor.isValid() || m_borderColor.alpha() == 0 || bounds.isEmpty())
        return;
    // The width is capped at half the shorter side: a 100 by 40 view with width 30 draws with 20,
    // which leaves an empty inner rectangle, so the whole view is filled.
    const double w = std::min(m_borderWidth, std::min(bounds.width(), bounds.height()) / 2);
    QPainterPath ring = boundsPath();
    // The inner path is inset by the width, with its radius shrunk to match (corner 10 and width 4
    // give 6); odd-even fill then paints only the band between the two paths.
    ring.addPath(roundedRect(bounds.adjusted(w, w, -w, -w), std::max(0.0, m_cornerRadius - w)));
    ring.setFillRule(Qt::OddEvenFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ring, m_borderColor);
    painter.restore();
}

} // namespace ui
