/*
 * Hosts a presented screen on a sheet-level overlay that covers the whole window. The layer's
 * presence value, animated between 0 and 1, decides how far below its resting rectangle the screen
 * sits. Every presence change or resize places the screen again and, for page sheets, reshapes its
 * mask to round the top corners. Page sheets also get a translucent black backdrop painted across
 * the layer.
 */
#include "platform/qt/navigation/PresentationLayer.h"

#include "platform/qt/navigation/ViewController.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr qreal kSheetCornerRadius = 12.0;
const QColor kBackdrop(0, 0, 0, 102);
} // namespace

PresentationLayer::PresentationLayer(ViewController* presented, Style style, double heightFraction)
    : ModalOverlay(Level::Sheet), m_presented(presented), m_style(style), m_fraction(heightFraction)
{
    setObjectName(QStringLiteral("presentationLayer"));
    presented->setParent(this);
    if (style == Style::PageSheet)
        presented->setAutoFillBackground(true);
}

QRect PresentationLayer::presentedRect() const
{
    if (m_style == Style::FullScreen)
        return rect();
    // With a fraction of 0.5 and a height of 800, top is 400 and the sheet fills the lower 400
    // pixels; the cast truncates toward zero.
    const int top = static_cast<int>(height() * (1.0 - m_fraction));
    return QRect(0, top, width(), height() - top);
}

void PresentationLayer::open(QWidget* window, bool animated)
{
    setParent(window);
    setGeometry(window->rect());
    // An animated open starts at presence 0, fully below the window; an unanimated one places the
    // screen at rest at once.
    setPresence(animated ? 0.0 : 1.0);
    openOver(window);
}

void PresentationLayer::slideIn(int ms, std::function<void()> done)
{
    animatePresence(1.0, ms, QEasingCurve::OutCubic, std::move(done));
}

void PresentationLayer::close(bool animated, int ms, std::function<void()> done)
{
    beginClosing(false);
    // finish closes the layer and then runs done, both on the unanimated path and after the
    // slide-out.
    auto finish = [this, done = std::move(done)] {
        finishClosing();
        if (done)
            done();
    };
    if (!animated) {
        finish();
        return;
    }
    animatePresence(0.0, ms, QEasingCurve::InCubic, std::move(finish));
}

void PresentationLayer::placePresented()
{
    if (!m_presented)
        return;
    const QRect target = presentedRect();
    // Gone (presence 0) is one full window height below the resting place.
    const int drop = qRound((1.0 - presence()) * height());
    m_presented->setGeometry(target.translated(0, drop));
}

void PresentationLayer::updateMask()
{
    // Rounds the sheet's top corners; called whenever its size changes.
    if (!m_presented || m_style == Style::FullScreen)
        return;
    QPainterPath path;
    // The rectangle is extended downward by the radius, so only the top corners are rounded; the
    // bottom corners fall below the sheet and stay square.
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_presented->size())).adjusted(0, 0, 0, kSheetCornerRadius),
                        kSheetCornerRadius, kSheetCornerRadius);
    // The mask is a polygon approximation of the path, in the presented screen's own coordinates.
    m_presented->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PresentationLayer::presenceChanged()
{
    placePresented();
    updateMask();
}

void PresentationLayer::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    placePresented();
    updateMask();
}

void PresentationLayer::paintEvent(QPaintEvent*)
{
    // Full-screen presentations paint nothing here, because the presented screen covers the whole
    // layer.
    if (m_style == Style::FullScreen)
        return;
    QPainter p(this);
    p.fillRect(rect(), kBackdrop);
}

} // namespace platform
