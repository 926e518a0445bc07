#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainterPath>

#include <optional>

namespace ui {

class ViewLayer;

// Draws a view as its layer composes it: the shadow beneath (never clipped,
// as if cast by a companion beneath the view), the view and its children
// masked to the rounded bounds when the layer masks, all under the layer's
// transform about its anchor point. It reads the layer each time it draws.
class LayerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit LayerEffect(const ViewLayer& layer);

    // The layer's values changed: the drawn area may have too.
    void layerChanged();

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    int shadowMargin() const;
    // The blurred, coloured shadow for this drawing: made again only when
    // what it is made from has changed, since blurring costs far more than
    // drawing (a key pressed repaints the shadows beneath it).
    const QImage& shadowImage(const QImage& content, QPoint offset, qreal ratio, int margin);

    const ViewLayer& m_layer;
    struct ShadowKey {
        QSize size;
        QPoint offset;
        qreal ratio = 0;
        int margin = 0;
        double radius = 0;
        QColor color;
        std::optional<QPainterPath> path;
        QImage content; // what casts the shadow when there is no path
        bool operator==(const ShadowKey& other) const = default;
    };
    std::optional<ShadowKey> m_shadowKey;
    QImage m_shadow;
};

} // namespace ui
