/*
 * A graphics effect that draws a view's rendered pixmap with its layer's transform, drop shadow
 * and rounded-corner mask. layerChanged tells Qt to repaint when layer settings change.
 * boundingRectFor widens the painted area to take in the shadow. The blurred shadow image is
 * cached and made again only when its inputs change.
 */
#include "ui/LayerEffect.h"

#include "ui/ImageBlur.h"
#include "ui/ViewLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ui {

LayerEffect::LayerEffect(const ViewLayer& layer) : m_layer(layer) {}

void LayerEffect::layerChanged()
{
    // The bounding rect is brought up to date before update(), so Qt repaints the larger area.
    updateBoundingRect();
    update();
}

int LayerEffect::shadowMargin() const
{
    // Three times the blur radius, rounded up, plus one. A radius of 2.5 gives ceil(7.5) + 1 = 9.
    return static_cast<int>(std::ceil(3 * std::max(0.0, m_layer.shadowRadius()))) + 1;
}

QRectF LayerEffect::boundingRectFor(const QRectF& rect) const
{
    // `rect` is the view's rectangle wherever its origin lies; the layer's
    // shapes and transform are in the view's own coordinates.
    const QPointF origin = rect.topLeft();
    QRectF drawn(QPointF(0, 0), rect.size());
    if (m_layer.hasVisibleShadow()) {
        const auto path = m_layer.shadowPath();
        // With no shadow path, the whole view's rectangle casts the shadow.
        const QRectF shape = path ? path->boundingRect() : drawn;
        const int m = shadowMargin();
        const QSizeF o = m_layer.shadowOffset();
        // The shadow shape, moved by the offset and widened by the margin on every side, joins the
        // drawn area.
        drawn |= shape.translated(o.width(), o.height()).adjusted(-m, -m, m, m);
    }
    return m_layer.transformInWidget().mapRect(drawn).translated(origin);
}

const QImage& LayerEffect::shadowImage(const QImage& content, QPoint offset, qreal ratio, int m)
{
    const auto path = m_layer.shadowPath();
    // With a path, the content is left out of the key, so repainted content does not make the
    // shadow again. Without one, the content's alpha gives the shape and so it is part of the key.
    ShadowKey key{content.size(),           offset, ratio, m, m_layer.shadowRadius(), m_layer.shadowColor(), path,
                  path ? QImage() : content};
    if (m_shadowKey && *m_shadowKey == key)
        return m_shadow;
    // Padded by m on each side so the blur has room to spread past the content.
    QImage shape(content.size() + QSize(2 * m, 2 * m), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        if (path) {
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(m, m);
            p.scale(ratio, ratio);
            p.translate(-QPointF(offset));
            // The path is in view points: it is scaled to device pixels and shifted by the
            // source's offset, which sits at the image's origin.
            p.fillPath(*path, QBrush(Qt::SolidPattern));
        } else {
            p.drawImage(m, m, content);
        }
    }
    // The blur radius is in points, so it is scaled into device pixels.
    shape = blurredImage(shape, m_layer.shadowRadius() * ratio);
    {
        QPainter p(&shape);
        // SourceIn keeps the blurred alpha and replaces the colour with the shadow colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), m_layer.shadowColor());
    }
    m_shadow = shape;
    m_shadowKey = std::move(key);
    return m_shadow;
}

void LayerEffect::draw(QPainter* painter)
{
    if (m_layer.isHiddenForCapture())
        return;
    QPoint offset;
    // `offset` receives where the pixmap's top-left corner lies in the view's own coordinates.
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QImage content = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Set to 1 so painters on `content` work in device pixels; the real ratio is kept in `ratio`.
    content.setDevicePixelRatio(1.0);
    const qreal ratio = source.devicePixelRatio();

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setWorldTransform(m_layer.transformInWidget(), true);
    // The content's rectangle in points, at the source's offset.
    const QRectF target(QPointF(offset), QSizeF(content.size()) / ratio);

    if (m_layer.hasVisibleShadow()) {
        // The margin in device pixels, rounded up so the padded shadow image is never short.
        const int m = static_cast<int>(std::ceil(shadowMargin() * ratio));
        const QImage& shape = shadowImage(content, offset, ratio, m);
        painter->save();
        painter->setOpacity(std::clamp(static_cast<double>(m_layer.shadowOpacity()), 0.0, 1.0));
        const QSizeF o = m_layer.shadowOffset();
        const double marginPoints = m / ratio;
        // Shifted back by the margin, so the shadow lines up with the content and then moves by
        // the shadow offset.
        painter->drawImage(QRectF(target.topLeft() + QPointF(o.width() - marginPoints, o.height() - marginPoints),
                                  QSizeF(shape.size()) / ratio),
                           shape);
        painter->restore();
    }

    // The mask is applied only when masksToBounds is set and the corner radius is above zero.
    if (m_layer.masksToBounds() && m_layer.cornerRadius() > 0) {
        QPainter p(&content);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.translate(-QPointF(offset));
        // What lies outside the rounded outline goes; the rest stays as drawn.
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(offset), QSizeF(content.size()) / ratio));
        outside = outside.subtracted(m_layer.boundsPath());
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside, QBrush(Qt::SolidPattern));
    }
    // The content is drawn after the shadow, so it lies on top.
    painter->drawImage(target, content);
    painter->restore();
}

} // namespace ui
