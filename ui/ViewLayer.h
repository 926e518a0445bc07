#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace ui {

class LayerEffect;

// The layer behind a designable view: what the phone's layer keeps (border,
// corners, masking, shadow, gradient colours, anchor point and transform) and
// how it shows on the widget. The view paints the layer's background, gradient
// and border itself; what must reach beyond the widget's own painting (a
// shadow outside its bounds, a transform, rounded masking of its children) is
// drawn by a graphics effect that the layer puts on the widget only while one
// of those is in use, so a layer left at its defaults changes nothing.
//
// Every value starts at the platform's default. Each setter takes effect at
// once and asks the widget to repaint when the value changed.
class ViewLayer {
public:
    explicit ViewLayer(QWidget* widget);
    ~ViewLayer();
    ViewLayer(const ViewLayer&) = delete;
    ViewLayer& operator=(const ViewLayer&) = delete;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    // Gradient: no colours means no gradient. Colours spread evenly from the
    // start point to the end point, in the unit square of the bounds.
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(QPointF point);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(QPointF point);
    // The designable controls' gradient: `first` to `second`, left to right
    // when horizontal, otherwise top to bottom.
    void setTwoColorGradient(const QColor& first, const QColor& second, bool horizontal);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    // Clips the view's content and children to its (rounded) bounds.
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);

    float shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(float opacity);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QSizeF offset);
    // The shadow's outline; without one the shadow follows what is drawn.
    std::optional<QPainterPath> shadowPath() const { return m_shadowPath; }
    void setShadowPath(std::optional<QPainterPath> path);

    // The point of the bounds (unit coordinates) about which the transform
    // applies and which stands at the layer's position.
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(QPointF point);
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    // The transform in the widget's own coordinates: about the anchor point.
    QTransform transformInWidget() const;

    // Whether a shadow shows at all: some opacity of a colour that is not clear.
    bool hasVisibleShadow() const;

    // The outline of the bounds with the layer's corners.
    QPainterPath boundsPath() const;
    static QPainterPath roundedRect(const QRectF& rect, double radius);

    // Background colour and gradient, inside the rounded bounds.
    void paintBackground(QPainter& painter) const;
    // The border, inside the bounds along the rounded outline.
    void paintBorder(QPainter& painter) const;

    // While set, the view and its children draw nothing (a view looking at
    // what lies beneath itself).
    bool isHiddenForCapture() const { return m_hiddenForCapture; }
    void setHiddenForCapture(bool hidden) { m_hiddenForCapture = hidden; }

    // A view that always needs its effect (for instance to be left out of a
    // capture) keeps it even with every value at its default.
    void setKeepsEffect(bool keeps);

    // Called after every change of a value, for a view whose companions
    // follow its layer (a shadow view that keeps to its corners).
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

    QWidget* widget() const { return m_widget; }
    // The graphics effect while one is in use, else nullptr.
    LayerEffect* effect() const;

private:
    void changed();
    bool needsEffect() const;

    QWidget* m_widget;
    QPointer<LayerEffect> m_effect;
    QColor m_backgroundColor;
    QList<QColor> m_colors;
    QPointF m_startPoint{0.5, 0.0};
    QPointF m_endPoint{0.5, 1.0};
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    float m_shadowOpacity = 0;
    QColor m_shadowColor;
    double m_shadowRadius = 3;
    QSizeF m_shadowOffset{0, -3};
    std::optional<QPainterPath> m_shadowPath;
    QPointF m_anchorPoint{0.5, 0.5};
    QTransform m_transform;
    bool m_hiddenForCapture = false;
    bool m_keepsEffect = false;
    std::function<void()> m_changeHandler;
};

} // namespace ui
