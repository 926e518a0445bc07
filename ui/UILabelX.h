/*
 * Declares a QLabel whose corner, border, shadow and rotation settings are Qt properties, so the
 * interface file can set them by name. Each setter keeps a copy for its getter and passes the
 * value on to a ViewLayer, which does the drawing; the background colour and the transform are
 * held only in the layer.
 */
#pragma once

#include "ui/ViewLayer.h"

#include <QColor>
#include <QLabel>
#include <QSizeF>
#include <QTransform>

// A label with a border, corners, a layer shadow and a rotation in degrees,
// each set by name from the interface file and shown as soon as it is written.
class UILabelX : public QLabel {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double rotationAngle READ rotationAngle WRITE setRotationAngle)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColorLayer READ shadowColorLayer WRITE setShadowColorLayer)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(QSizeF shadowOffsetLayer READ shadowOffsetLayer WRITE setShadowOffsetLayer)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    // Starts with transparent border and layer-shadow colours.
    explicit UILabelX(QWidget* parent = nullptr);

    // The getters below return the stored copies, not values read back from the layer.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    // The angle in degrees as last set, zero until then.
    double rotationAngle() const { return m_rotationAngle; }
    // Replaces whatever transform the label had by this rotation.
    void setRotationAngle(double degrees);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    QColor shadowColorLayer() const { return m_shadowColorLayer; }
    void setShadowColorLayer(const QColor& color);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    QSizeF shadowOffsetLayer() const { return m_shadowOffsetLayer; }
    void setShadowOffsetLayer(QSizeF offset);

    // No member holds this colour; it is read back from the layer.
    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // Reads and writes the layer directly: setTransform leaves the stored rotation angle as it
    // was, so rotationAngle() need not describe the transform shown.
    QTransform transform() const { return m_layer.transform(); }
    void setTransform(const QTransform& transform) { m_layer.setTransform(transform); }

    // The rotation by `degrees`, as the phone makes it from radians.
    static QTransform rotation(double degrees);

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ViewLayer m_layer{this};
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor;
    double m_rotationAngle = 0;
    double m_shadowOpacity = 0;
    QColor m_shadowColorLayer;
    double m_shadowRadius = 0;
    QSizeF m_shadowOffsetLayer{0, 0};
};
