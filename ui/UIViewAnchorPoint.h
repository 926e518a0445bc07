#pragma once

#include "ui/ViewLayer.h"

#include <QList>
#include <QPointF>
#include <QTransform>
#include <QWidget>

// A view whose anchor point (the point about which it scales and rotates) can
// be moved without moving the view, and which can mark its anchor point with
// a small red dot each time it draws.
//
// The layer's position is the place of its anchor point in the parent; the
// widget's geometry is the untransformed frame around it.
class UIViewAnchorPoint : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool showAnchorPoint READ showAnchorPoint WRITE setShowAnchorPoint)
    Q_PROPERTY(QPointF anchorPoint READ anchorPoint WRITE setAnchorPoint)
    Q_PROPERTY(QTransform transform READ transform WRITE setTransform)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit UIViewAnchorPoint(QWidget* parent = nullptr);

    bool showAnchorPoint() const { return m_showAnchorPoint; }
    void setShowAnchorPoint(bool show) { m_showAnchorPoint = show; }

    // The view's anchor point; setting it keeps the view where it is.
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(QPointF point);

    // Moves the layer's position so that the view stays where it is on
    // screen, then sets the layer's anchor point.
    void moveAnchorKeepingPosition(QPointF point);

    QTransform transform() const { return m_layer.transform(); }
    void setTransform(const QTransform& transform) { m_layer.setTransform(transform); }

    // The layer's position: its anchor point's place in the parent.
    QPointF layerPosition() const;
    void setLayerPosition(QPointF position);

    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // The centres of the anchor dots drawn so far, in the view's bounds.
    QList<QPointF> anchorDots() const { return m_dots; }
    static constexpr double kDotDiameter = 6;

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ViewLayer m_layer{this};
    bool m_showAnchorPoint = false;
    // The view's own value, which the layer's follows through moveAnchorKeepingPosition.
    QPointF m_anchorPoint{0.5, 0.5};
    QList<QPointF> m_dots;
};
