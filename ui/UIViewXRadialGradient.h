#pragma once

#include "ui/ViewLayer.h"

#include <QColor>
#include <QWidget>

// A view that draws a radial gradient from its centre: the inside colour at
// the centre, the outside colour at the circle that touches the shorter
// sides, and the outside colour everywhere beyond. Writing a colour does not
// ask for a new drawing; the view shows it the next time it draws.
class UIViewXRadialGradient : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor InsideColor READ insideColor WRITE setInsideColor)
    Q_PROPERTY(QColor OutsideColor READ outsideColor WRITE setOutsideColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit UIViewXRadialGradient(QWidget* parent = nullptr);

    QColor insideColor() const { return m_insideColor; }
    void setInsideColor(const QColor& color) { m_insideColor = color; }
    QColor outsideColor() const { return m_outsideColor; }
    void setOutsideColor(const QColor& color) { m_outsideColor = color; }

    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // Where the gradient's circle lies for a view of this size.
    struct Geometry {
        QPointF centre;
        double radius;
    };
    static Geometry gradientGeometry(const QSizeF& frameSize, const QSizeF& boundsSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ViewLayer m_layer{this};
    QColor m_insideColor;
    QColor m_outsideColor;
};
