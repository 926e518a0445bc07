#pragma once

#include "ui/ViewLayer.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSizeF>

class QVariantAnimation;
class ShadowView;

// The keypad key and the designable button of the interface file. Its layer
// is a gradient layer: a two-colour gradient over its background, corners, a
// border, and a drop shadow cast by a companion view beneath it; two entrance
// animations (a slide-in and a pop-in) start when it draws; while a finger is
// on it, it fades. Every setting is written by name after creation; a new
// button keeps its layer as the platform makes it (no corners, no border, no
// gradient colours) until one is. Keys never take the keyboard focus, so
// typing goes to the screen's own fields.
//
// The button draws itself (its drawing steps: clip, slide-in, pop-in, shadow)
// when it is first shown and again after setNeedsDisplay(); painting for any
// other reason (a press, a fade step) repeats none of them.
class UIButtonX : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool animate READ animate WRITE setAnimate)
    Q_PROPERTY(double animateDelay READ animateDelay WRITE setAnimateDelay)
    Q_PROPERTY(int animateFrom READ animateFrom WRITE setAnimateFrom)
    Q_PROPERTY(bool popIn READ popIn WRITE setPopIn)
    Q_PROPERTY(double popInDelay READ popInDelay WRITE setPopInDelay)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(QSizeF shadowOffset READ shadowOffset WRITE setShadowOffset)
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor)
    Q_PROPERTY(bool horizontalGradient READ horizontalGradient WRITE setHorizontalGradient)
    // The view's own settings.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
public:
    // Where the slide-in starts from; the raw values are those of `animateFrom`.
    enum class FromDirection { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    Q_ENUM(FromDirection)

    explicit UIButtonX(QWidget* parent = nullptr);
    ~UIButtonX() override;

    bool animate() const { return m_animate; }
    void setAnimate(bool animate) { m_animate = animate; }
    double animateDelay() const { return m_animateDelay; }
    void setAnimateDelay(double delay) { m_animateDelay = delay; }
    // The raw value of `direction`; values outside 0 to 3 set Left.
    int animateFrom() const { return static_cast<int>(m_direction); }
    void setAnimateFrom(int raw);
    FromDirection direction() const { return m_direction; }
    bool popIn() const { return m_popIn; }
    void setPopIn(bool popIn) { m_popIn = popIn; }
    double popInDelay() const { return m_popInDelay; }
    void setPopInDelay(double delay) { m_popInDelay = delay; }

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity) { m_shadowOpacity = opacity; }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color) { m_shadowColor = color; }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { m_shadowRadius = radius; }
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QSizeF offset) { m_shadowOffset = offset; }

    QColor firstColor() const { return m_firstColor; }
    void setFirstColor(const QColor& color);
    QColor secondColor() const { return m_secondColor; }
    void setSecondColor(const QColor& color);
    bool horizontalGradient() const { return m_horizontalGradient; }
    void setHorizontalGradient(bool horizontal);
    // Writes the gradient layer's colours and direction from the settings.
    void updateGradient();

    QColor backgroundColor() const { return m_layer.backgroundColor(); }
    void setBackgroundColor(const QColor& color) { m_layer.setBackgroundColor(color); }

    // The title's colour for the normal state; an invalid colour leaves the
    // title as the style draws it.
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);

    // The alpha the button is given (where a running fade ends), and the one
    // it shows now. Setting it stops a running fade.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    double presentationAlpha() const { return m_shownAlpha; }
    // The alpha saved when the last touch began.
    double alphaBefore() const { return m_alphaBefore; }

    // The companion view that casts the shadow, once made; nullptr before.
    QWidget* shadowView() const;

    // Asks the button to draw itself again: its drawing steps run once more
    // (at once when it is shown, else when it next shows).
    void setNeedsDisplay();

    // The frame a slide-in from `direction` starts at, for a button whose
    // place is `frame`: Bottom starts 200 points below; Top, Right and Left
    // 200 points off that side, so each direction says where the button comes
    // from.
    static QRect slideInStart(const QRect& frame, FromDirection direction);

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The drawing steps: clip, slide-in, pop-in, and the shadow view once.
    void drawRect();
    void slideIn();
    void placeAt(const QRect& frame);
    void startPopIn();
    void makeShadowView();
    void followWithShadow();
    void setShadowOutline(ShadowView& shadow, QSize size);
    // The press fade and the release fade.
    void beginTracking();
    void endTracking();
    void fadeTo(double target, double seconds);
    void showAlpha(double alpha);

    ui::ViewLayer m_layer{this};
    QPointer<ShadowView> m_shadowView;
    // What the shadow view's outline was made from.
    QSize m_shadowOutlineSize;
    double m_shadowOutlineRadius = 0;
    FromDirection m_direction = FromDirection::Left;
    double m_alphaBefore = 1.0;
    bool m_animate = false;
    double m_animateDelay = 0.2;
    bool m_popIn = false;
    double m_popInDelay = 0.4;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor;
    double m_shadowOpacity = 0;
    QColor m_shadowColor;
    double m_shadowRadius = 0;
    QSizeF m_shadowOffset{0, 0};
    QColor m_firstColor;
    QColor m_secondColor;
    bool m_horizontalGradient = false;
    QColor m_titleColor;

    double m_alpha = 1.0;
    double m_shownAlpha = 1.0;
    QPointer<QVariantAnimation> m_fade;
    bool m_tracking = false;
    bool m_needsDisplay = true;
    // While the slide-in runs, the button stands away from its place; its
    // place is where it ends.
    bool m_sliding = false;
    bool m_placing = false;
    QRect m_place;
};
