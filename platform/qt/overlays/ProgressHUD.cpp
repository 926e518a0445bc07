/*
 * Draws and runs an indeterminate progress overlay: a rounded dark box centred in the overlay,
 * holding a twelve-spoke spinner and an optional word-wrapped label. The static functions find,
 * create and hide the one open overlay among a view's children. Opening and closing go through
 * ModalOverlay, and the fades animate the presence value that paintEvent applies as opacity. A
 * repeating timer advances the spinner step and repaints only the box, whose size boxSize derives
 * from the overlay's width and the label. An accessibility factory, installed with the first
 * overlay, presents each overlay as a progress bar.
 */
#include "platform/qt/overlays/ProgressHUD.h"

#include "platform/qt/overlays/OverlayStack.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kFadeMs = 200;
constexpr int kBoxMargin = 20;
constexpr int kOuterMargin = 20;
constexpr int kSpinnerSize = 37;
constexpr int kSpinnerSpokes = 12;
constexpr int kLabelGap = 10;
constexpr int kMinBoxWidth = 110;
constexpr qreal kBoxRadius = 10.0;
const QColor kBoxColour(28, 28, 30, 235);
const QColor kContentColour(255, 255, 255);

QFont labelFont()
{
    QFont font;
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

// Qt calls the factory with the class name of each object it wraps. Only ProgressHUD objects get
// an interface here, with the progress bar role; any other object gets nullptr, and Qt then
// consults its other factories.
QAccessibleInterface* accessibleHUD(const QString& className, QObject* object)
{
    if (className != QLatin1String(ProgressHUD::staticMetaObject.className()))
        return nullptr;
    auto* hud = qobject_cast<ProgressHUD*>(object);
    return hud ? new QAccessibleWidget(hud, QAccessible::ProgressBar) : nullptr;
}

void installAccessibility()
{
    // The static local runs its initialiser only once, so the factory is installed with the first
    // overlay and never twice.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleHUD);
        return true;
    }();
    (void)installed;
}

} // namespace

ProgressHUD::ProgressHUD(QWidget* view) : ModalOverlay(Level::Progress, view)
{
    installAccessibility();
    setObjectName(QStringLiteral("progressHUD"));
    // 1000 / 12 gives 83 ms per step, so the leading spoke goes round about once a second.
    m_spinner.setInterval(1000 / kSpinnerSpokes);
    connect(&m_spinner, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % kSpinnerSpokes;
        // Only the box changes between steps, so the rest of the overlay is not repainted.
        update(boxRect());
    });
    m_spinner.start();
}

ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* view, bool animated)
{
    if (!view)
        return nullptr;
    // One overlay per view: whichever hide comes first clears it, so a second
    // show can never leave an overlay behind that nothing will hide.
    if (ProgressHUD* existing = HUDForView(view)) {
        // Widgets added to the view since may have covered it.
        OverlayStack::of(view).restack();
        return existing;
    }
    auto* hud = new ProgressHUD(view);
    // An animated overlay opens fully transparent and then fades in; without animation it appears
    // at full opacity at once.
    hud->setPresence(animated ? 0.0 : 1.0);
    hud->openOver(view);
    if (animated)
        hud->animatePresence(1.0, kFadeMs, QEasingCurve::Linear, {});
    return hud;
}

bool ProgressHUD::hideHUDForView(QWidget* view, bool animated)
{
    ProgressHUD* hud = HUDForView(view);
    if (!hud)
        return false;
    hud->hideAnimated(animated);
    return true;
}

ProgressHUD* ProgressHUD::HUDForView(const QWidget* view)
{
    if (!view)
        return nullptr;
    const QObjectList& children = view->children();
    // Children are searched from the last added, and an overlay already closing is passed over, so
    // a show during a fade-out makes a new overlay.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* hud = qobject_cast<ProgressHUD*>(*it);
        if (hud && hud->isOpen())
            return hud;
    }
    return nullptr;
}

void ProgressHUD::setLabelText(const QString& text)
{
    m_label = text;
    // The label doubles as the accessible name, and the change is announced so screen readers pick
    // up the new text.
    setAccessibleName(text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    update();
}

void ProgressHUD::hideAnimated(bool animated)
{
    // A second hide, or one during the fade, does nothing.
    if (!isOpen())
        return;
    // The view takes taps and keys again at once, while the box fades.
    beginClosing(true);
    if (animated)
        animatePresence(0.0, kFadeMs, QEasingCurve::Linear, [this] { finishClosing(); });
    else
        finishClosing();
}

QRect ProgressHUD::labelRect(int maxWidth) const
{
    if (m_label.isEmpty())
        return {};
    const QFontMetrics fm(labelFont());
    // The large height leaves only the width to limit wrapping; a width below 1 is raised to 1 so
    // the rectangle is never empty.
    return fm.boundingRect(QRect(0, 0, std::max(maxWidth, 1), 100000), Qt::AlignHCenter | Qt::TextWordWrap, m_label);
}

QSize ProgressHUD::boxSize() const
{
    // Example: an overlay 300 wide leaves 300 - 2 * (20 + 20) = 220 for the label; with no label
    // the box is max(110, 37 + 40) = 110 wide and 37 + 40 = 77 high.
    const int maxLabelWidth = width() - 2 * (kOuterMargin + kBoxMargin);
    const QRect label = labelRect(maxLabelWidth);
    const int content = std::max(kSpinnerSize, label.width());
    const int w = std::max(kMinBoxWidth, content + 2 * kBoxMargin);
    int h = kSpinnerSize + 2 * kBoxMargin;
    if (!label.isEmpty())
        h += kLabelGap + label.height();
    // Without a label the width is at least the height; with a label only the minimum width and
    // the label limit it.
    return {std::max(w, m_label.isEmpty() ? h : 0), h};
}

QRect ProgressHUD::boxRect() const
{
    const QSize size = boxSize();
    // Integer division centres the box; an odd leftover pixel ends up below and to the right.
    return {(width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()};
}

void ProgressHUD::paintSpinner(QPainter& p, const QPointF& centre) const
{
    const qreal outer = kSpinnerSize / 2.0;
    const qreal inner = outer * 0.48;
    QPen pen(kContentColour);
    pen.setWidthF(3.2);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpinnerSpokes; ++i) {
        // The brightest spoke leads, the rest trail off behind it.
        const int age = (m_spinnerStep - i + kSpinnerSpokes) % kSpinnerSpokes;
        QColor colour = kContentColour;
        colour.setAlphaF(static_cast<float>(1.0 - 0.8 * age / (kSpinnerSpokes - 1)));
        pen.setColor(colour);
        p.setPen(pen);
        // Spoke 0 points up (angle -π/2, with y growing downward) and higher spokes go clockwise,
        // so rising steps turn the spinner clockwise.
        const qreal angle = 2 * M_PI * i / kSpinnerSpokes - M_PI / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        p.drawLine(centre + dir * inner, centre + dir * (outer - 1.6));
    }
}

void ProgressHUD::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole overlay follows the fade through its presence value.
    p.setOpacity(presence());
    const QRect box = boxRect();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), kBoxRadius, kBoxRadius);
    p.fillPath(shape, kBoxColour);
    paintSpinner(p, QPointF(box.center().x() + 0.5, box.top() + kBoxMargin + kSpinnerSize / 2.0));
    if (!m_label.isEmpty()) {
        const int labelTop = box.top() + kBoxMargin + kSpinnerSize + kLabelGap;
        // The text area runs from below the spinner and gap down to the box's inner bottom edge,
        // which boxSize made tall enough for the wrapped label.
        const QRect area(box.left() + kBoxMargin, labelTop, box.width() - 2 * kBoxMargin,
                         box.bottom() - kBoxMargin - labelTop + 1);
        p.setFont(labelFont());
        p.setPen(kContentColour);
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
    }
}

} // namespace platform
