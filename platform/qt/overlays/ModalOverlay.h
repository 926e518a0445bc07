#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace platform {

class OverlayStack;

// What every modal overlay of the window shares: it covers its host (the whole
// window, or one view) and follows the host's size; it takes every tap, wheel
// turn and key meant for what it covers, and the shortcuts of the widgets
// beneath; it keeps the keyboard inside itself while it is the topmost overlay
// over the focus, and gives the keyboard back to where it was when it closes.
//
// Where it sits among the other overlays is not its own business: it joins the
// overlay stack of its window, which orders overlays by level (alerts above
// sheets above progress overlays) and, within a level, by the order they opened.
//
// Its presence runs from 0 (gone) to 1 (fully shown); subclasses draw from it
// and animate it with animatePresence, which takes no time while animations
// are switched off.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    // Bottom to top.
    enum class Level { Progress, Sheet, Alert };
    enum class Phase { Idle, Open, Closing, Closed };

    ~ModalOverlay() override;

    Level level() const { return m_level; }
    Phase phase() const { return m_phase; }
    // Open: shown and holding its host's input, not yet closing.
    bool isOpen() const { return m_phase == Phase::Open; }
    // The widget it covers; nullptr before it opens.
    QWidget* host() const { return m_host; }
    qreal presence() const { return m_presence; }

    // Closes at once without running anything the overlay would run on
    // closing (an alert's action, a presentation's completion): for taking
    // down what was left up, never for the user's own way out.
    void closeImmediately();

signals:
    // Closing has begun: the overlay no longer takes part in the keyboard.
    void closingStarted();
    // Hidden and out of the stack; it is deleted on the next turn of the event loop.
    void closed();

protected:
    explicit ModalOverlay(Level level, QWidget* parent = nullptr);

    // Covers host, joins its window's stack and takes the keyboard when the
    // focus is under it. False (and nothing changes) without a host or when
    // the overlay has been opened before.
    bool openOver(QWidget* host);
    // Starts closing. With releaseInputNow, taps and the keyboard go back to
    // what is beneath at once, while the overlay may still be fading.
    void beginClosing(bool releaseInputNow);
    // Gives the keyboard back, hides, leaves the stack and deletes itself later.
    void finishClosing();

    // Animates the presence to `to` over `ms` (none with animations off, and
    // then `done` runs before this returns).
    void animatePresence(qreal to, int ms, QEasingCurve curve, std::function<void()> done);
    void setPresence(qreal presence);
    // Called whenever the presence changes; repaints by default.
    virtual void presenceChanged();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab and Shift+Tab go round the overlay and its own controls only.
    bool focusNextPrevChild(bool next) override;

private:
    void onFocusChanged(QWidget* now);
    void reclaimFocus();
    void releaseFocus();
    bool contains(const QWidget* widget) const;
    bool ownsShortcut(const QKeyEvent* event) const;

    Level m_level;
    Phase m_phase = Phase::Idle;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_previousFocus;
    QPointer<OverlayStack> m_stack;
    bool m_focusReleased = false;
    bool m_inputReleased = false;
    qreal m_presence = 1.0;
    QVariantAnimation* m_animation = nullptr;
    QMetaObject::Connection m_focusWatch;
};

} // namespace platform
