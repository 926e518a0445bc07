/*
 * Gives every modal overlay its life: Idle until openOver, Open while it holds input, Closing
 * after beginClosing, then Closed after finishClosing, which schedules deletion. openOver parents
 * and sizes it over the host, watches the host's resizes, joins the window's OverlayStack and
 * listens to application-wide focus changes. The stack's keeperOf decides whether this overlay
 * should hold the keyboard when focus moves or the overlay closes. Input handlers accept their
 * events so nothing passes through, and shortcuts of the widgets beneath are swallowed. Presence
 * is set directly or by a QVariantAnimation, and each change calls the virtual presenceChanged.
 */
#include "platform/qt/overlays/ModalOverlay.h"

#include "platform/qt/overlays/OverlayStack.h"
#include "platform/qt/views/Animation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>

namespace platform {

ModalOverlay::ModalOverlay(Level level, QWidget* parent) : QWidget(parent), m_level(level)
{
    // StrongFocus lets the overlay itself hold the keyboard even with no controls; without a
    // system background the host shows wherever the subclass paints nothing.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    // The QWidget part still to be destroyed may move the focus; this part must not hear of it.
    QObject::disconnect(m_focusWatch);
    // An overlay destroyed before finishClosing still leaves the stack.
    if (m_stack)
        m_stack->remove(this);
}

bool ModalOverlay::openOver(QWidget* host)
{
    if (!host || m_phase != Phase::Idle)
        return false;
    m_host = host;
    if (parentWidget() != host)
        setParent(host);
    setGeometry(host->rect());
    // The filter lets eventFilter follow the host's resizes.
    host->installEventFilter(this);
    m_phase = Phase::Open;
    m_stack = &OverlayStack::of(host);
    m_stack->add(this);
    // The connection is kept so the destructor can cut it.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    show();

    // The keyboard comes here when it was under this overlay (or nowhere, for
    // an overlay over the whole window) and no overlay above covers it.
    QWidget* focus = window()->focusWidget();
    if (m_stack->keeperOf(focus ? focus : window()) == this) {
        // Focus already inside the overlay is not remembered, so closing never hands the keyboard
        // back to a widget that is being hidden.
        if (focus && !contains(focus))
            m_previousFocus = focus;
        setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void ModalOverlay::beginClosing(bool releaseInputNow)
{
    // Only an open overlay starts closing; any other phase ignores the call.
    if (m_phase != Phase::Open)
        return;
    m_phase = Phase::Closing;
    if (releaseInputNow) {
        m_inputReleased = true;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        releaseFocus();
    }
    emit closingStarted();
}

void ModalOverlay::finishClosing()
{
    if (m_phase == Phase::Closed)
        return;
    // Closing straight from Open still emits closingStarted, so listeners always see it before
    // closed.
    if (m_phase == Phase::Open)
        emit closingStarted();
    m_phase = Phase::Closed;
    // The keyboard is handed back while the overlay is still shown, before hiding it lets Qt move
    // the focus on its own.
    releaseFocus();
    hide();
    if (m_host)
        m_host->removeEventFilter(this);
    if (m_stack)
        m_stack->remove(this);
    if (m_animation)
        m_animation->stop();
    emit closed();
    deleteLater();
}

void ModalOverlay::closeImmediately()
{
    if (m_phase == Phase::Idle)
        return;
    finishClosing();
}

void ModalOverlay::animatePresence(qreal to, int ms, QEasingCurve curve, std::function<void()> done)
{
    // Only one animation drives presence at a time; the next one starts from the current presence,
    // so a reversal mid-way continues smoothly.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    const int duration = Animation::duration(ms);
    // Animation::duration gives zero or less when animations are off; done then runs before this
    // returns.
    if (duration <= 0) {
        setPresence(to);
        if (done)
            done();
        return;
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_presence);
    m_animation->setEndValue(to);
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPresence(value.toReal()); });
    if (done)
        connect(m_animation, &QVariantAnimation::finished, this, std::move(done));
    m_animation->start();
}

void ModalOverlay::setPresence(qreal presence)
{
    // Every call reaches presenceChanged, even with an unchanged value.
    m_presence = presence;
    presenceChanged();
}

void ModalOverlay::presenceChanged()
{
    update();
}

bool ModalOverlay::contains(const QWidget* widget) const
{
    return widget == this || isAncestorOf(widget);
}

void ModalOverlay::onFocusChanged(QWidget* now)
{
    // Ignores focus moves in other windows, moves into the overlay, and moves the stack gives to
    // another keeper.
    if (m_phase != Phase::Open || !now || now->window() != window() || contains(now))
        return;
    if (!m_stack || m_stack->keeperOf(now) != this)
        return;
    // The widget that last asked for the keyboard gets it back when the
    // overlay closes. Taking it back now, inside the focus change, would fight
    // the change still under way; the next turn of the event loop is soon enough.
    m_previousFocus = now;
    QTimer::singleShot(0, this, [this] { reclaimFocus(); });
}

void ModalOverlay::reclaimFocus()
{
    // State may have changed since the timer was set, so every condition is checked again.
    if (m_phase != Phase::Open)
        return;
    QWidget* focus = window()->focusWidget();
    if (!focus || contains(focus) || !m_stack || m_stack->keeperOf(focus) != this)
        return;
    setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::releaseFocus()
{
    // Both beginClosing(true) and finishClosing call this; the flag keeps it to one hand-back.
    if (m_focusReleased)
        return;
    m_focusReleased = true;
    QWidget* focus = window()->focusWidget();
    if (focus && !contains(focus))
        return; // the keyboard is elsewhere already
    if (m_previousFocus && m_previousFocus->isVisible() && !contains(m_previousFocus)) {
        m_previousFocus->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Nothing to go back to: the overlay below that covers the window keeps it, if any.
    ModalOverlay* below = m_stack ? m_stack->keeperOf(window()) : nullptr;
    if (below && below != this)
        below->setFocus(Qt::OtherFocusReason);
    else if (focus)
        focus->clearFocus();
}

bool ModalOverlay::ownsShortcut(const QKeyEvent* event) const
{
    // Only a single key combination is compared, so a multi-key sequence never counts as owned.
    const QKeySequence pressed(event->keyCombination());
    for (const QShortcut* shortcut : findChildren<QShortcut*>())
        if (shortcut->isEnabled() && shortcut->keys().contains(pressed))
            return true;
    for (const QAbstractButton* button : findChildren<QAbstractButton*>())
        if (!button->shortcut().isEmpty() && button->shortcut() == pressed)
            return true;
    return false;
}

bool ModalOverlay::event(QEvent* event)
{
    // Shortcuts of the widgets beneath must not fire while the overlay is up;
    // the overlay's own (a presented screen's keypad) still do.
    if (event->type() == QEvent::ShortcutOverride && (m_phase == Phase::Open || m_phase == Phase::Closing) &&
        !m_inputReleased && !ownsShortcut(static_cast<QKeyEvent*>(event))) {
        // Accepting ShortcutOverride tells Qt the key is wanted as a key press, so no shortcut
        // beneath fires.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    // Accepting each input event keeps it from propagating to the parent widgets beneath.
    event->accept();
}

void ModalOverlay::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ModalOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void ModalOverlay::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ModalOverlay::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void ModalOverlay::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

bool ModalOverlay::focusNextPrevChild(bool next)
{
    std::vector<QWidget*> chain{this};
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Qt's focus chain, filtered down to this overlay's visible, enabled, tab-focusable
        // descendants, with the overlay itself first.
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled())
            chain.push_back(w);
    }
    QWidget* focus = window()->focusWidget();
    const auto found = std::find(chain.begin(), chain.end(), focus);
    const int count = static_cast<int>(chain.size());
    const int at = found == chain.end() ? 0 : static_cast<int>(found - chain.begin());
    // The double modulo wraps both ways: with 3 entries, going back from 0 gives (-1 % 3 + 3) % 3
    // = 2. Focus outside the chain counts as index 0.
    const int to = ((next ? at + 1 : at - 1) % count + count) % count;
    chain[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Returning true always keeps Qt from moving the focus out of the overlay.
    return true;
}

} // namespace platform
