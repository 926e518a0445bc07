#pragma once

#include "ui/ViewLayer.h"

#include <QColor>
#include <QWidget>

// A view whose layer is a gradient layer: a two-colour linear gradient (top to
// bottom, or left to right), a border, corners and a layer shadow, each set by
// name from the interface file and shown as soon as it is written. A new view
// keeps its layer as the platform makes it: no gradient colours, no border,
// no corners, no shadow.
class UIViewX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor)
    Q_PROPERTY(bool horizontalGradient READ horizontalGradient WRITE setHorizontalGradient)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY)
    // The view's own background, beneath the gradient.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit UIViewX(QWidget* parent = nullptr);

    QColor firstColor() const { return m_firstColor; }
    void setFirstColor(const QColor& color);
    QColor secondColor() const { return m_secondColor; }
    void setSecondColor(const QColor& color);
    bool horizontalGradient() const { return m_horizontalGradient; }
    void setHorizontalGradient(bool horizontal);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    double shadowOffsetY() const { return m_shadowOffsetY; }
    void setShadowOffsetY(double offset);

    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // Writes the gradient layer's colours and direction from the settings.
    void updateGradient();

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ViewLayer m_layer{this};
    QColor m_firstColor;
    QColor m_secondColor;
    bool m_horizontalGradient = false;
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    double m_shadowOpacity = 0;
    QColor m_shadowColor;
    double m_shadowRadius = 0;
    double m_shadowOffsetY = 0;
};
