#include "ui/UIViewXRadialGradient.h"

#include <QPainter>
#include <QRadialGradient>

UIViewXRadialGradient::UIViewXRadialGradient(QWidget* parent)
    : QWidget(parent), m_insideColor(Qt::transparent), m_outsideColor(Qt::transparent)
{
}

UIViewXRadialGradient::Geometry UIViewXRadialGradient::gradientGeometry(const QSizeF& frameSize,
                                                                        const QSizeF& boundsSize)
{
    const double w = frameSize.width();
    const double h = frameSize.height();
    return {QPointF(boundsSize.width() * 0.5, boundsSize.height() * 0.5), (h < w ? h : w) * 0.5};
}

void UIViewXRadialGradient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layer.paintBackground(painter);
    const Geometry g = gradientGeometry(QSizeF(size()), QSizeF(size()));
    // A view with no area has no circle to draw.
    if (!(g.radius > 0))
        return;
    QRadialGradient gradient(g.centre, g.radius);
    gradient.setColorAt(0, m_insideColor);
    gradient.setColorAt(1, m_outsideColor);
    // Past the circle the outside colour goes on to the edges.
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(rect(), gradient);
}
