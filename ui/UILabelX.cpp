/*
 * Stores each label setting for its getter and hands it to the layer, builds rotations from
 * degrees, and paints the layer's background, then the label's own text, then the layer's border
 * on top.
 */
#include "ui/UILabelX.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
}

UILabelX::UILabelX(QWidget* parent)
    : QLabel(parent), m_borderColor(Qt::transparent), m_shadowColorLayer(Qt::transparent)
{
}

void UILabelX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
}

void UILabelX::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_layer.setBorderWidth(width);
}

void UILabelX::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_layer.setBorderColor(color);
}

// With c and s taken from the angle in radians, 90 degrees gives c near 0 and s of 1, so (1, 0)
// maps to (0, 1): a quarter turn clockwise, since y grows downward.
QTransform UILabelX::rotation(double degrees)
{
    const double radians = degrees * kPi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return QTransform(c, s, -s, c, 0, 0);
}

void UILabelX::setRotationAngle(double degrees)
{
    m_rotationAngle = degrees;
    m_layer.setTransform(rotation(degrees));
}

void UILabelX::setShadowOpacity(double opacity)
{
    m_shadowOpacity = opacity;
    m_layer.setShadowOpacity(static_cast<float>(opacity));
}

void UILabelX::setShadowColorLayer(const QColor& color)
{
    m_shadowColorLayer = color;
    m_layer.setShadowColor(color);
}

void UILabelX::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    m_layer.setShadowRadius(radius);
}

void UILabelX::setShadowOffsetLayer(QSizeF offset)
{
    m_shadowOffsetLayer = offset;
    m_layer.setShadowOffset(offset);
}

void UILabelX::paintEvent(QPaintEvent* event)
{
    {
        // Its own block ends this painter before QLabel::paintEvent opens another on the same
        // widget.
        QPainter painter(this);
        m_layer.paintBackground(painter);
    }
    QLabel::paintEvent(event);
    QPainter painter(this);
    m_layer.paintBorder(painter);
}
