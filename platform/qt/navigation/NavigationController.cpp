/*
 * Places a bar of fixed height above a content widget that holds the stack's screens, each sized
 * to the content area. m_stack holds QPointers, so a screen destroyed elsewhere becomes null and
 * is skipped by every reader; viewControllers and topViewController give the filtered view. Push
 * and pop change m_stack and the bar first, then call transition. Transition runs the appearance
 * callbacks and slides the two screens with a parallel animation, and its finish step hides the
 * old screen, places the new one and runs a follow-up; a pop uses that follow-up to delete the
 * popped screen. While m_transitioning is set, layoutContent leaves the screens' positions to the
 * animation.
 */
#include "platform/qt/navigation/NavigationController.h"

#include "platform/qt/views/Animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

namespace platform {

namespace {
// Base slide time in milliseconds, passed through Animation::duration. A result of zero or less
// makes every change immediate.
constexpr int kSlideMs = 300;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("navigationBackButton"));
    m_back->setText(QStringLiteral("\u2039 Back"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setAutoRaise(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFocusPolicy(Qt::TabFocus);
    QFont f = m_back->font();
    f.setPointSizeF(13);
    m_back->setFont(f);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPointSizeF(13);
    m_title->setFont(tf);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_back->setFixedWidth(72);
    layout->addWidget(m_back, 0);
    layout->addWidget(m_title, 1);
    // Room on the right as wide as the back control keeps the title centred.
    layout->addSpacing(72);
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backRequested);
}

void NavigationBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString NavigationBar::title() const
{
    return m_title->text();
}

void NavigationBar::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

void NavigationBar::setShadowImage(std::optional<QImage> image)
{
    m_shadow = std::move(image);
    update();
}

// With no image, a translucent dark line is drawn on the bottom row, and a null image draws
// nothing. Otherwise the image is tiled along the bottom edge at its own height, so a 2 px tall
// image fills the last two rows across the full width.
void NavigationBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    if (!m_shadow) {
        p.setPen(QColor(0, 0, 0, 60));
        p.drawLine(0, height() - 1, width(), height() - 1);
    } else if (!m_shadow->isNull()) {
        p.drawTiledPixmap(QRect(0, height() - m_shadow->height(), width(), m_shadow->height()),
                          QPixmap::fromImage(*m_shadow));
    }
}

void NavigationBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit hiddenChanged(false);
}

// The controller relays hiddenChanged to layoutContent, which reads isHidden to decide where the
// content starts.
void NavigationBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hiddenChanged(true);
}

NavigationController::NavigationController(QWidget* parent) : ViewController(parent)
{
    m_bar = new NavigationBar(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    // Pressing back pops with animation. The pop does nothing when fewer than two live screens
    // remain.
    connect(m_bar, &NavigationBar::backRequested, this, [this] { popViewControllerAnimated(true); });
    // A screen that hides or shows the bar changes the room its content gets.
    connect(m_bar, &NavigationBar::hiddenChanged, this, [this] { layoutContent(); });
}

// Replaces the whole stack without any transition or appearance calls. The earlier screens are
// deleted from the event loop rather than at once, and a null controller leaves the stack empty.
void NavigationController::setRootViewController(ViewController* controller)
{
    for (auto& c : m_stack)
        if (c)
            c->deleteLater();
    m_stack.clear();
    if (!controller)
        return;
    controller->setParent(m_content);
    m_stack.append(controller);
    controller->setGeometry(m_content->rect());
    controller->show();
    updateBar();
}

QList<ViewController*> NavigationController::viewControllers() const
{
    QList<ViewController*> list;
    for (const auto& c : m_stack)
        if (c)
            list.append(c);
    return list;
}

ViewController* NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

// Ignores null and any screen that is already on the stack. The new screen's view is loaded before
// the bar is updated and before the slide begins.
void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    if (!controller || m_stack.contains(controller))
        return;
    ViewController* from = topViewController();
    controller->setParent(m_content);
    m_stack.append(controller);
    controller->loadViewIfNeeded();
    updateBar();
    transition(from, controller, true, animated, {});
}

// Needs at least two live screens. The popped screen leaves m_stack at once, so the next
// topViewController call names the screen beneath it. The popped screen is deleted only after the
// slide ends, and the QPointer covers the case where it is destroyed sooner. The returned pointer
// is valid only until that deletion.
ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    if (viewControllers().size() < 2)
        return nullptr;
    ViewController* from = topViewController();
    m_stack.removeAll(from);
    ViewController* to = topViewController();
    updateBar();
    QPointer<ViewController> popped = from;
    transition(from, to, false, animated, [popped] {
        if (popped)
            popped->deleteLater();
    });
    return from;
}

// Deletes the screens between the root and the top without a slide, then pops the top. For
// example, A B C D loses C, then B, and finally D slides off to show A.
void NavigationController::popToRootViewControllerAnimated(bool animated)
{
    while (viewControllers().size() > 2) {
        ViewController* middle = viewControllers().at(viewControllers().size() - 2);
        m_stack.removeAll(middle);
        middle->deleteLater();
    }
    popViewControllerAnimated(animated);
}

// Both screens get their begin-appearance call before anything moves and their end-appearance call
// in finish, whether the change is animated or immediate.
void NavigationController::transition(ViewController* from, ViewController* to, bool forward, bool animated,
                                      std::function<void()> done)
{
    if (from)
        from->beginAppearance(false, animated);
    if (to)
        to->beginAppearance(true, animated);
    // The screen's appearance may have hidden or shown the bar.
    layoutContent();
    const QRect target = m_content->rect();
    QPointer<ViewController> f = from, t = to;
    // Runs on both paths. The new screen is snapped to the current content rect, because
    // layoutContent does not move screens during a slide and the size may have changed meanwhile.
    auto finish = [this, f, t, animated, done = std::move(done)] {
        m_transitioning = false;
        if (f)
            f->hide();
        if (t) {
            t->setGeometry(m_content->rect());
            t->show();
            t->raise();
        }
        if (f)
            f->endAppearance(false, animated);
        if (t)
            t->endAppearance(true, animated);
        if (done)
            done();
    };
    if (to) {
        to->show();
        to->raise();
    }
    const int duration = Animation::duration(kSlideMs);
    // Changes at once when animation is off, the duration is zero or less, either screen is
    // missing (as on the first push), or the controller is not visible.
    if (!animated || duration <= 0 || !from || !to || !isVisible()) {
        finish();
        return;
    }
    m_transitioning = true;
    const int w = target.width();
    // The upper screen slides: in from the right on a push, out to the right on a pop.
    ViewController* moving = forward ? to : from;
    // With w = 300, a pop starts the lower screen at x = -100 and slides it to 0, while the raised
    // top screen moves from 0 to 300. A push moves the new screen from 300 to 0 and the old one
    // from 0 to -100.
    if (!forward) {
        to->setGeometry(target.translated(-w / 3, 0));
        from->raise();
    }
    moving->setGeometry(forward ? target.translated(w, 0) : target);
    auto* group = new QParallelAnimationGroup(this);
    auto* slide = new QPropertyAnimation(moving, "pos", group);
    slide->setDuration(duration);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(forward ? target.topLeft() : target.topLeft() + QPoint(w, 0));
    auto* under = new QPropertyAnimation(forward ? from : to, "pos", group);
    under->setDuration(duration);
    under->setEasingCurve(QEasingCurve::OutCubic);
    under->setEndValue(forward ? target.topLeft() - QPoint(w / 3, 0) : target.topLeft());
    group->addAnimation(slide);
    group->addAnimation(under);
    connect(group, &QParallelAnimationGroup::finished, this, finish);
    // The group deletes itself, with its two animations, once it stops.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// The animated flag is ignored and the bar hides at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/)
{
    m_bar->setHidden(hidden);
    layoutContent();
}

// A controller 600 px tall gives content at y = 44 with a height of 556 while the bar shows, and y
// = 0 with a height of 600 while it is hidden.
QRect NavigationController::contentRect() const
{
    const int top = m_bar->isHidden() ? 0 : NavigationBar::kHeight;
    return QRect(0, top, width(), height() - top);
}

// The bar keeps its geometry even while hidden. During a slide only the content widget is resized,
// because the screens' positions belong to the animation.
void NavigationController::layoutContent()
{
    m_bar->setGeometry(0, 0, width(), NavigationBar::kHeight);
    m_content->setGeometry(contentRect());
    if (m_transitioning)
        return;
    for (auto& c : m_stack)
        if (c)
            c->setGeometry(m_content->rect());
}

// Every live screen's titleChanged link to this controller is cut first and only the top screen's
// is restored, so a screen lower in the stack can never change the title. Back shows only when
// more than one live screen remains.
void NavigationController::updateBar()
{
    ViewController* top = topViewController();
    m_bar->setTitle(top ? top->title() : QString());
    m_bar->setBackVisible(viewControllers().size() > 1);
    for (auto& c : m_stack) {
        if (!c)
            continue;
        disconnect(c, &ViewController::titleChanged, this, nullptr);
        if (c == top)
            connect(c, &ViewController::titleChanged, this, [this](const QString& t) { m_bar->setTitle(t); });
    }
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    layoutContent();
}

// Only the top screen receives the controller's own appearance calls; the screens below get none.
void NavigationController::viewWillAppear(bool animated)
{
    if (auto* top = topViewController())
        top->beginAppearance(true, animated);
    layoutContent();
}

void NavigationController::viewDidAppear(bool animated)
{
    if (auto* top = topViewController())
        top->endAppearance(true, animated);
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (auto* top = topViewController())
        top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool animated)
{
    if (auto* top = topViewController())
        top->endAppearance(false, animated);
}

} // namespace platform
