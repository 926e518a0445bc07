/*
 * Draws an image view over its layer's background and under its border, and runs additive spring
 * animations of its transform. The setters store each value and write it to the layer; the shadow
 * settings go through updateDrawnShadow, which casts a shadow only while the view clips.
 * animateTransform records each change as an entry in m_running and sets the model transform to
 * its end at once. On every step, showTransform lays each entry's remaining travel over the model
 * value. awakeFromNib starts the pulse and the pop-in on its first call only.
 */
#include "ui/UIImageViewX.h"

#include "ui/SpringAnimation.h"

#include <QPainter>

#include <vector>

namespace {

// a + (b − c) × k, element by element: how an additive animation's remaining
// travel lies on top of the value the view was given.
QTransform addScaled(const QTransform& a, const QTransform& b, const QTransform& c, double k)
{
    // All nine entries are mixed, so translation and perspective terms add just as the scale terms
    // do.
    return QTransform(
        a.m11() + (b.m11() - c.m11()) * k, a.m12() + (b.m12() - c.m12()) * k, a.m13() + (b.m13() - c.m13()) * k,
        a.m21() + (b.m21() - c.m21()) * k, a.m22() + (b.m22() - c.m22()) * k, a.m23() + (b.m23() - c.m23()) * k,
        a.m31() + (b.m31() - c.m31()) * k, a.m32() + (b.m32() - c.m32()) * k, a.m33() + (b.m33() - c.m33()) * k);
}

constexpr double kPulseSeconds = 1.0;
constexpr double kPulseDamping = 0.4;
constexpr double kPulseScale = 1.5;
constexpr double kPopInSeconds = 0.8;
constexpr double kPopInDamping = 0.5;
constexpr double kPopInStartScale = 0.01;

} // namespace

UIImageViewX::UIImageViewX(QWidget* parent)
    : QWidget(parent), m_borderColor(Qt::transparent), m_shadowColor(Qt::transparent)
{
}

UIImageViewX::UIImageViewX(const QIcon& image, QWidget* parent) : UIImageViewX(parent)
{
    m_image = image;
}

void UIImageViewX::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_layer.setBorderColor(color);
}

void UIImageViewX::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_layer.setBorderWidth(width);
}

void UIImageViewX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
}

void UIImageViewX::setShadowOpacity(double opacity)
{
    m_shadowOpacity = opacity;
    updateDrawnShadow();
}

void UIImageViewX::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    updateDrawnShadow();
}

void UIImageViewX::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    updateDrawnShadow();
}

void UIImageViewX::setShadowOffsetY(double offset)
{
    m_shadowOffsetY = offset;
    updateDrawnShadow();
}

void UIImageViewX::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateDrawnShadow();
}

void UIImageViewX::setImage(const QIcon& image)
{
    m_image = image;
    update();
}

void UIImageViewX::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void UIImageViewX::updateDrawnShadow()
{
    // The shadow is cast beneath the view's rounded outline only when the view
    // clips to it; the image itself is then masked to the same outline.
    if (!m_clipsToBounds || !(m_shadowOpacity > 0)) {
        // Only the opacity is zeroed; the layer keeps its other shadow values, and they are all
        // written again when a shadow returns.
        if (m_layer.shadowOpacity() != 0)
            m_layer.setShadowOpacity(0);
        return;
    }
    m_layer.setMasksToBounds(true);
    m_layer.setCornerRadius(m_cornerRadius);
    m_layer.setShadowColor(m_shadowColor);
    m_layer.setShadowRadius(m_shadowRadius);
    m_layer.setShadowOffset(QSizeF(0, m_shadowOffsetY));
    // The path comes from the current rect(), so it goes stale on a resize; resizeEvent rebuilds
    // it while a shadow shows.
    m_layer.setShadowPath(ui::ViewLayer::roundedRect(QRectF(rect()), m_cornerRadius));
    m_layer.setShadowOpacity(static_cast<float>(m_shadowOpacity));
}

void UIImageViewX::resizeEvent(QResizeEvent*)
{
    // Nothing is laid out; only a cast shadow follows the new outline.
    if (m_layer.shadowOpacity() > 0)
        updateDrawnShadow();
}

void UIImageViewX::awakeFromNib()
{
    // Repeated calls do nothing, so each entrance animation starts at most once.
    if (m_awoken)
        return;
    m_awoken = true;
    if (m_pulseDelay > 0) {
        // The pulse's block sets 1.5 and then the identity; each change runs
        // on top of the others, so the two cancel and the view ends, as it
        // began, on the identity.
        animateTransform({QTransform::fromScale(kPulseScale, kPulseScale), QTransform()}, kPulseSeconds, m_pulseDelay,
                         kPulseDamping, false);
    }
    if (m_popIn) {
        setTransform(QTransform::fromScale(kPopInStartScale, kPopInStartScale));
        // The entry travels from 0.01 to the identity, so the view shows a scale of 0.01 + 0.99 ×
        // progress: 0.5 gives 0.505.
        animateTransform({QTransform()}, kPopInSeconds, m_popInDelay, kPopInDamping, true);
    }
}

void UIImageViewX::setTransform(const QTransform& transform)
{
    m_transform = transform;
    showTransform();
}

void UIImageViewX::animateTransform(const QList<QTransform>& values, double duration, double delay, double damping,
                                    bool allowsUserInteraction)
{
    // Each value set in the animation's block travels from the value before
    // it; until the delay is over the view stands where it was.
    std::vector<std::list<Running>::iterator> changes;
    for (const QTransform& value : values) {
        changes.push_back(m_running.insert(m_running.end(), Running{m_transform, value, 0}));
        m_transform = value;
    }
    // Every new entry has progress 0 and so adds its whole travel: the view keeps showing its old
    // value through the delay.
    showTransform();
    ui::SpringAnimation::animate(
        this, {duration, delay, damping, 0, allowsUserInteraction},
        [this, changes](double progress) {
            for (auto change : changes)
                change->progress = progress;
            showTransform();
        },
        [this, changes] {
            for (auto change : changes)
                m_running.erase(change);
            showTransform();
        });
}

void UIImageViewX::showTransform()
{
    QTransform shown = m_transform;
    // At progress 1 an entry adds nothing, so the shown value meets the model value as each
    // animation ends.
    for (const Running& r : m_running)
        shown = addScaled(shown, r.from, r.to, 1.0 - r.progress);
    // Entries that cancel, as the pulse's do, leave the shown value unchanged; the layer is then
    // not written.
    if (shown != m_layer.transform())
        m_layer.setTransform(shown);
}

void UIImageViewX::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_layer.paintBackground(painter);
    if (!m_image.isNull() && !rect().isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect bounds = rect();
        const qreal ratio = devicePixelRatioF();
        const QList<QSize> sizes = m_image.availableSizes();
        // The first listed size is treated as the natural size; an icon that lists none is treated
        // as having the view's size.
        const QSize natural = sizes.isEmpty() ? bounds.size() : sizes.front();
        switch (m_contentMode) {
        case ContentMode::ScaleToFill:
            // The pixmap is fetched and scaled in device pixels and drawn into logical bounds, so
            // it stays sharp at any pixel ratio while stretching to fill.
            painter.drawPixmap(bounds,
                               m_image.pixmap(bounds.size() * ratio, QIcon::Normal, QIcon::Off)
                                   .scaled(bounds.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            break;
        case ContentMode::ScaleAspectFit:
            m_image.paint(&painter, bounds, Qt::AlignCenter);
            break;
        case ContentMode::ScaleAspectFill: {
            // Example: a 100 × 50 image in a 40 × 40 view becomes 80 × 40, centred, with 20 points
            // on each side cut away by the clip.
            const QSize filled = natural.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
            QRect target(QPoint(0, 0), filled);
            target.moveCenter(bounds.center());
            painter.save();
            painter.setClipRect(bounds);
            painter.drawPixmap(
                target,
                m_image.pixmap(filled * ratio).scaled(filled * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            painter.restore();
            break;
        }
        case ContentMode::Center: {
            QRect target(QPoint(0, 0), natural);
            target.moveCenter(bounds.center());
            m_image.paint(&painter, target, Qt::AlignCenter);
            break;
        }
        }
    }
    // The border is painted last, so it lies over the image.
    m_layer.paintBorder(painter);
}
