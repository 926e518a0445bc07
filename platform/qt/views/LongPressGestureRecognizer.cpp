/*
 * Watches one view through an event filter. A left press starts a deadline on the main queue; when
 * the deadline fires, if the button is still down and no newer press has come, the state becomes
 * Began and the action runs. A release after Began ends the gesture, and a release before it fails
 * the gesture. Hiding the view or leaving it cancels a began gesture or drops a pending one. The
 * action sees only Began, Ended and Cancelled.
 */
#include "platform/qt/views/LongPressGestureRecognizer.h"

#include "platform/core/MainQueue.h"
#include "platform/core/Services.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

#include <chrono>

namespace platform {

LongPressGestureRecognizer::LongPressGestureRecognizer(Action action, QObject* parent)
    : QObject(parent), m_action(std::move(action))
{
}

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds)
{
    m_minimumSeconds = seconds;
}

void LongPressGestureRecognizer::addToView(QWidget* view)
{
    // The filter moves with the view, so the old view stops feeding presses to this recognizer.
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (view)
        view->installEventFilter(this);
}

void LongPressGestureRecognizer::setState(State state)
{
    m_state = state;
    if ((state == State::Began || state == State::Ended || state == State::Cancelled) && m_action)
        m_action(*this);
}

bool LongPressGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_state = State::Possible;
            m_pressPending = true;
            // Each press has its own number, so a deadline left from an earlier press does nothing.
            const std::uint64_t press = ++m_press;
            QPointer<LongPressGestureRecognizer> self = this;
            Services::current().mainQueue().asyncAfter(
                std::chrono::milliseconds(static_cast<long long>(m_minimumSeconds * 1000)), [self, press] {
                    // All three checks are needed because the deadline can outlive its press: the
                    // recognizer may be gone, a newer press may have replaced this one, or the
                    // button may already be up.
                    if (!self || self->m_press != press || !self->m_pressPending)
                        return;
                    self->m_pressPending = false;
                    self->setState(State::Began);
                });
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (m_pressPending) {
            m_pressPending = false;
            m_state = State::Failed;
            break;
        }
        if (m_state == State::Began) {
            setState(State::Ended);
            // State returns to Possible right after Ended is reported, so state() reads Ended only
            // inside the action.
            m_state = State::Possible;
            if (m_delaysTouchesBegan) {
                // The recognised press is the gesture's, not a tap on the view.
                if (auto* button = qobject_cast<QAbstractButton*>(m_view.data()))
                    button->setDown(false);
                // Swallowing the release stops the button from getting it and so from emitting
                // clicked; setDown(false) clears the pressed look that the press left behind.
                return true;
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::Leave:
        if (m_state == State::Began) {
            setState(State::Cancelled);
            m_state = State::Possible;
        }
        m_pressPending = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
