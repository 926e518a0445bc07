/*
 * Draws a horizontal slider whose thumb is an icon chosen by state: setting either designable
 * image refills both per-state slots, and paintEvent picks the highlighted slot while the slider
 * is held down, falling back to the platform's own painting when that slot is empty.
 */
#include "ui/UISliderX.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
// A thumb image without a size of its own is drawn at the platform thumb's size.
constexpr int kThumbPoints = 28;
} // namespace

UISliderX::UISliderX(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void UISliderX::setThumbImage(const QIcon& image)
{
    m_thumbImage = image;
    applyThumbImages();
}

void UISliderX::setThumbHighlightedImage(const QIcon& image)
{
    m_thumbHighlightedImage = image;
    applyThumbImages();
}

void UISliderX::applyThumbImages()
{
    setThumbImageForState(m_thumbImage, ControlState::Normal);
    // A missing highlighted image falls back to the normal one, so setting only thumbImage shows
    // it in both states.
    setThumbImageForState(m_thumbHighlightedImage.isNull() ? m_thumbImage : m_thumbHighlightedImage,
                          ControlState::Highlighted);
}

QIcon UISliderX::thumbImageForState(ControlState state) const
{
    return state == ControlState::Highlighted ? m_highlightedThumb : m_normalThumb;
}

void UISliderX::setThumbImageForState(const QIcon& image, ControlState state)
{
    (state == ControlState::Highlighted ? m_highlightedThumb : m_normalThumb) = image;
    // Repaints at once, since the chosen icon is read only in paintEvent.
    update();
}

QSize UISliderX::thumbSize(const QIcon& image)
{
    const QList<QSize> sizes = image.availableSizes();
    // The first size the icon lists wins; an icon that lists none is drawn at 28 by 28.
    return sizes.isEmpty() ? QSize(kThumbPoints, kThumbPoints) : sizes.front();
}

void UISliderX::paintEvent(QPaintEvent* event)
{
    const QIcon thumb = thumbImageForState(isSliderDown() ? ControlState::Highlighted : ControlState::Normal);
    if (thumb.isNull()) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The track as the platform draws it, and the image in place of its thumb.
    option.subControls = QStyle::SC_SliderGroove;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QRect target(QPoint(0, 0), thumbSize(thumb));
    // Centring on the style's handle rectangle keeps the image tracking the value whatever the
    // image's size.
    target.moveCenter(handle.center());
    thumb.paint(&painter, target, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
