#include "ui/UIButtonX.h"

#include "platform/qt/AssetCatalog.h"
#include "ui/AnimationTiming.h"
#include "ui/ShadowView.h"
#include "ui/SpringAnimation.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kSlideDistance = 200;
constexpr double kSlideSeconds = 0.3;
constexpr double kSlideDamping = 0.5;
constexpr double kPopInSeconds = 0.8;
constexpr double kPopInDamping = 0.5;
constexpr double kPopInStartScale = 0.1;
constexpr double kPressedAlpha = 0.4;
constexpr double kPressSeconds = 0.2;
constexpr double kReleaseSeconds = 0.35;
// One frame of a 120 Hz display, in milliseconds: a fade shows its first step
// at once rather than a timer tick later, so a pressed key answers within a frame.
constexpr int kFirstStepMs = 8;

// The phone's default animation curve: ease in, ease out.
QEasingCurve easeInEaseOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QRect interpolated(const QRect& from, const QRect& to, double progress)
{
    const auto mix = [progress](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * progress)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

} // namespace

UIButtonX::UIButtonX(QWidget* parent)
    : QPushButton(parent), m_borderColor(Qt::transparent), m_shadowColor(Qt::transparent),
      m_firstColor(platform::SystemColor::white()), m_secondColor(platform::SystemColor::white())
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The keypad screens round their keys' layers once the keys are on screen,
    // after the shadow view was made: the shadow keeps to the corners as they
    // are now, or a square shadow would show around the rounded key.
    m_layer.setChangeHandler([this] { followWithShadow(); });
}

UIButtonX::~UIButtonX()
{
    // The shadow view is the button's, though it lies in the superview.
    delete m_shadowView.data();
}

void UIButtonX::setTitleColor(const QColor& color)
{
    if (color == m_titleColor)
        return;
    m_titleColor = color;
    update();
}

void UIButtonX::setAnimateFrom(int raw)
{
    m_direction = raw >= 0 && raw <= 3 ? static_cast<FromDirection>(raw) : FromDirection::Left;
}

void UIButtonX::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_layer.setCornerRadius(radius);
    m_layer.setMasksToBounds(radius > 0);
}

void UIButtonX::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_layer.setBorderWidth(width);
}

void UIButtonX::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    m_layer.setBorderColor(color);
}

void UIButtonX::setFirstColor(const QColor& color)
{
    m_firstColor = color;
    updateGradient();
}

void UIButtonX::setSecondColor(const QColor& color)
{
    m_secondColor = color;
    updateGradient();
}

void UIButtonX::setHorizontalGradient(bool horizontal)
{
    m_horizontalGradient = horizontal;
    updateGradient();
}

void UIButtonX::updateGradient()
{
    m_layer.setTwoColorGradient(m_firstColor, m_secondColor, m_horizontalGradient);
}

QWidget* UIButtonX::shadowView() const
{
    return m_shadowView.data();
}

// ---- drawing -------------------------------------------------------------------

void UIButtonX::setNeedsDisplay()
{
    m_needsDisplay = true;
    if (isVisible())
        drawRect();
}

void UIButtonX::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    // The first time the button shows it draws itself, laid out where it stays.
    if (m_needsDisplay)
        drawRect();
    followWithShadow();
}

void UIButtonX::drawRect()
{
    m_needsDisplay = false;
    // A widget never paints outside its bounds: the button clips as it is.
    if (m_animate)
        slideIn();
    if (m_popIn)
        startPopIn();
    makeShadowView();
}

QRect UIButtonX::slideInStart(const QRect& frame, FromDirection direction)
{
    switch (direction) {
    case FromDirection::Top:
        return frame.translated(0, -kSlideDistance);
    case FromDirection::Right:
        return frame.translated(kSlideDistance, 0);
    case FromDirection::Bottom:
        return frame.translated(0, kSlideDistance);
    case FromDirection::Left:
        break;
    }
    return frame.translated(-kSlideDistance, 0);
}

void UIButtonX::slideIn()
{
    // The place is where the button ends; a slide already running ends there too.
    m_place = m_sliding ? m_place : geometry();
    const QRect start = slideInStart(m_place, m_direction);
    m_sliding = true;
    placeAt(start);
    ui::SpringAnimation::animate(
        this, {kSlideSeconds, m_animateDelay, kSlideDamping, 0, true},
        [this, start](double progress) {
            if (m_sliding)
                placeAt(interpolated(start, m_place, progress));
        },
        [this] {
            if (!m_sliding)
                return;
            m_sliding = false;
            placeAt(m_place);
        });
}

void UIButtonX::placeAt(const QRect& frame)
{
    m_placing = true;
    setGeometry(frame);
    m_placing = false;
}

void UIButtonX::startPopIn()
{
    m_layer.setTransform(QTransform::fromScale(kPopInStartScale, kPopInStartScale));
    ui::SpringAnimation::animate(this, {kPopInSeconds, m_popInDelay, kPopInDamping, 0, true}, [this](double progress) {
        const double scale = kPopInStartScale + (1 - kPopInStartScale) * progress;
        m_layer.setTransform(progress >= 1 ? QTransform() : QTransform::fromScale(scale, scale));
    });
}

void UIButtonX::makeShadowView()
{
    if (m_shadowView || !(m_shadowOpacity > 0))
        return;
    // The button's frame in its superview; while it slides in, the place it ends at.
    const QRect frame = m_sliding ? m_place : geometry();
    auto* shadow = new ShadowView;
    shadow->setGeometry(frame);
    ui::ViewLayer& layer = shadow->layer();
    layer.setShadowColor(m_shadowColor);
    setShadowOutline(*shadow, frame.size());
    layer.setShadowOffset(m_shadowOffset);
    layer.setShadowOpacity(static_cast<float>(m_shadowOpacity));
    layer.setShadowRadius(m_shadowRadius);
    m_shadowView = shadow;
    if (QWidget* superview = parentWidget()) {
        shadow->setParent(superview);
        shadow->setGeometry(frame);
        shadow->setVisible(isVisible());
        shadow->raise();
        raise();
    }
}

void UIButtonX::followWithShadow()
{
    // The shadow lies under the button: on a desktop the window can be
    // resized, so it keeps to the button's place and shows while the button does.
    if (!m_shadowView || !m_shadowView->parentWidget())
        return;
    const QRect place = m_sliding ? m_place : geometry();
    if (m_shadowView->geometry() != place)
        m_shadowView->setGeometry(place);
    if (place.size() != m_shadowOutlineSize || m_layer.cornerRadius() != m_shadowOutlineRadius)
        setShadowOutline(*m_shadowView, place.size());
    m_shadowView->setVisible(isVisible());
}

void UIButtonX::setShadowOutline(ShadowView& shadow, QSize size)
{
    // The outline of the button's corners as its layer has them: the keypad
    // screens round their keys' layers directly, and the shadow follows.
    m_shadowOutlineSize = size;
    m_shadowOutlineRadius = m_layer.cornerRadius();
    shadow.layer().setShadowPath(
        ui::ViewLayer::roundedRect(QRectF(QPointF(0, 0), QSizeF(size)), m_shadowOutlineRadius));
}

void UIButtonX::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    if (m_tracking)
        endTracking();
    if (m_shadowView && !isVisible())
        m_shadowView->hide();
}

void UIButtonX::moveEvent(QMoveEvent* event)
{
    QPushButton::moveEvent(event);
    // A layout that moves the button while it slides in gives it a new place to end at.
    if (m_sliding && !m_placing)
        m_place = geometry();
    followWithShadow();
}

void UIButtonX::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // A layout that moves the button while it slides in gives it a new place to end at.
    if (m_sliding && !m_placing)
        m_place = geometry();
    followWithShadow();
}

void UIButtonX::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_shownAlpha);
    m_layer.paintBackground(painter);
    m_layer.paintBorder(painter);
    // The title and the image, as the button's own subviews draw them.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::Flat;
    // Within the contents, as a push button places them: a form's padding and
    // text alignment hold.
    option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (m_titleColor.isValid()) {
        option.palette.setColor(QPalette::ButtonText, m_titleColor);
        option.palette.setColor(QPalette::WindowText, m_titleColor);
    }
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
}

// ---- the press fade ------------------------------------------------------------

void UIButtonX::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        beginTracking();
    QPushButton::mousePressEvent(event);
}

void UIButtonX::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_tracking)
        endTracking();
}

void UIButtonX::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // A key disabled under the finger hears no release: it fades back anyway.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_tracking)
        endTracking();
}

void UIButtonX::beginTracking()
{
    m_tracking = true;
    m_alphaBefore = m_alpha;
    fadeTo(kPressedAlpha, kPressSeconds);
}

void UIButtonX::endTracking()
{
    m_tracking = false;
    fadeTo(m_alphaBefore, kReleaseSeconds);
}

void UIButtonX::setAlpha(double alpha)
{
    if (m_fade)
        m_fade->stop();
    m_alpha = alpha;
    showAlpha(alpha);
}

void UIButtonX::showAlpha(double alpha)
{
    if (alpha == m_shownAlpha)
        return;
    m_shownAlpha = alpha;
    update();
}

void UIButtonX::fadeTo(double target, double seconds)
{
    if (m_fade)
        m_fade->stop();
    m_alpha = target;
    const int ms = ui::animationDuration(seconds);
    if (ms <= 0) {
        showAlpha(target);
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(m_shownAlpha);
    fade->setEndValue(target);
    fade->setDuration(ms);
    fade->setEasingCurve(easeInEaseOut());
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showAlpha(value.toDouble()); });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    fade->setCurrentTime(std::min(ms, kFirstStepMs));
}
