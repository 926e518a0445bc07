/*
 * Keeps a view's anchor point and its layer's position in step with the frame: the layer's
 * position is the frame's top-left plus the anchor's share of the frame's size, and moving the
 * anchor shifts that position by however far the transformed anchor moved, so the frame stays
 * where it is. Each drawing can also leave a red dot at the anchor.
 */
#include "ui/UIViewAnchorPoint.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/View.h"

#include <QPainter>

UIViewAnchorPoint::UIViewAnchorPoint(QWidget* parent) : QWidget(parent) {}

void UIViewAnchorPoint::setAnchorPoint(QPointF point)
{
    m_anchorPoint = point;
    moveAnchorKeepingPosition(anchorPoint());
}

QPointF UIViewAnchorPoint::layerPosition() const
{
    const QRectF frame = platform::View::frame(this);
    const QPointF a = m_layer.anchorPoint();
    // With frame (10, 20, 100, 50) and anchor (0.5, 0.5), this gives (60, 45).
    return frame.topLeft() + QPointF(a.x() * frame.width(), a.y() * frame.height());
}

void UIViewAnchorPoint::setLayerPosition(QPointF position)
{
    const QRectF frame = platform::View::frame(this);
    const QPointF a = m_layer.anchorPoint();
    platform::View::setFrame(this,
                             QRectF(position - QPointF(a.x() * frame.width(), a.y() * frame.height()), frame.size()));
}

void UIViewAnchorPoint::moveAnchorKeepingPosition(QPointF point)
{
    const QSizeF bounds = platform::View::frame(this).size();
    const QPointF a = m_layer.anchorPoint();
    const QTransform t = m_layer.transform();
    const QPointF n = t.map(QPointF(bounds.width() * point.x(), bounds.height() * point.y()));
    const QPointF o = t.map(QPointF(bounds.width() * a.x(), bounds.height() * a.y()));
    // Read while the layer still has the old anchor, because layerPosition uses the layer's
    // current anchor.
    const QPointF p = layerPosition();
    // With a 100 by 50 frame at the origin, no transform and the anchor moving from (0.5, 0.5) to
    // (0, 0): n = (0, 0), o = (50, 25) and p = (50, 25), so the position becomes (0, 0) and the
    // frame's origin stays at (0, 0).
    const QPointF position(n.x() + (p.x() - o.x()), n.y() + (p.y() - o.y()));
    // The geometry follows the new anchor at the new position: the frame the
    // layer shows does not move.
    m_layer.setAnchorPoint(point);
    // setLayerPosition reads the layer's anchor, so it must come after setAnchorPoint.
    setLayerPosition(position);
}

void UIViewAnchorPoint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layer.paintBackground(painter);
    if (m_showAnchorPoint) {
        const QPointF a = m_layer.anchorPoint();
        const QPointF centre(a.x() * width(), a.y() * height());
        // Each drawing leaves its dot; a dot at a place already marked adds nothing.
        if (!m_dots.contains(centre))
            m_dots.append(centre);
    }
    // Dots from earlier drawings keep being drawn even after showAnchorPoint is switched off.
    if (m_dots.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(platform::SystemColor::red());
    const double r = kDotDiameter / 2;
    for (const QPointF& dot : m_dots)
        painter.drawEllipse(dot, r, r);
}
