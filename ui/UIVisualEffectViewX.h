#pragma once

#include "ui/ViewLayer.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A blurred backdrop: the view shows what lies beneath it in its window,
// blurred and tinted, with a border and corners set by name from the
// interface file. A corner radius above 0 also clips the view and its
// content to the rounded bounds; 0 or less switches clipping off.
class UIVisualEffectViewX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    // The effect: how far the backdrop is blurred (0: no effect, the view is
    // clear) and the colour laid over it (a blur style's tint).
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius)
    Q_PROPERTY(QColor effectTintColor READ effectTintColor WRITE setEffectTintColor)
    Q_PROPERTY(bool clipsToBounds READ clipsToBounds WRITE setClipsToBounds)
public:
    explicit UIVisualEffectViewX(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);
    QColor effectTintColor() const { return m_tint; }
    void setEffectTintColor(const QColor& color);

    bool clipsToBounds() const { return m_layer.masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer.setMasksToBounds(clips); }

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the window shows beneath this view and `margin` points around it,
    // without the view itself.
    QImage backdrop(int margin);
    void queueBackdrop();
    void refreshBackdrop();

    ui::ViewLayer m_layer{this};
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
    double m_blurRadius = 0;
    QColor m_tint;
    // The blurred backdrop as last seen.
    QImage m_backdrop;
    bool m_captureQueued = false;
};
