/*
 * Stores each designable setting and passes it on to the view's layer, which draws the gradient
 * and the border in paintEvent; the gradient's two colours and its direction are always written to
 * the layer together.
 */
#include "ui/UIViewX.h"

#include "platform/qt/AssetCatalog.h"

#include <QPainter>

using platform::SystemColor::white;

// The stored gradient colours start as white and the border and shadow colours as transparent, but
// the layer receives none of these until a setter runs.
UIViewX::UIViewX(QWidget* parent)
    : QWidget(parent), m_firstColor(white()), m_secondColor(white()), m_borderColor(Qt::transparent),
      m_shadowColor(Qt::transparent)
{
}

void UIViewX::setFirstColor(const QColor& color)
{
    m_firstColor = color;
    updateGradient();
}

void UIViewX::setSecondColor(const QColor& color)
{
    m_secondColor = color;
    updateGradient();
}

void UIViewX::setHorizontalGradient(bool horizontal)
{
    m_horizontalGradient = horizontal;
    updateGradient();
}

void UIViewX::updateGradient()
{
    m_layer.setTwoColorGradient(m_firstColor, m_secondColor, m_horizontalGradient);
}

void UIViewX::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_layer.setBorderColor(color);
}

void UIViewX::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_layer.setBorderWidth(width);
}

void UIViewX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
}

void UIViewX::setShadowOpacity(double opacity)
{
    m_shadowOpacity = opacity;
    m_layer.setShadowOpacity(static_cast<float>(opacity));
}

void UIViewX::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    m_layer.setShadowColor(color);
}

void UIViewX::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    m_layer.setShadowRadius(radius);
}

void UIViewX::setShadowOffsetY(double offset)
{
    m_shadowOffsetY = offset;
    // Only the vertical part of the offset is replaced; the layer's horizontal offset is kept.
    m_layer.setShadowOffset(QSizeF(m_layer.shadowOffset().width(), offset));
}

void UIViewX::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layer.paintBackground(painter);
    // Painted after the background so that the border lies on top of it.
    m_layer.paintBorder(painter);
}
