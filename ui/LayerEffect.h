#pragma once

#include <QGraphicsEffect>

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

    const ViewLayer& m_layer;
};

} // namespace ui
