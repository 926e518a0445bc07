#include "platform/qt/views/LongPressGestureRecognizer.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

LongPressGestureRecognizer::LongPressGestureRecognizer(Action action, QObject* parent)
    : QObject(parent), m_action(std::move(action))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { setState(State::Began); });
}

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds)
{
    m_minimumSeconds = seconds;
}

void LongPressGestureRecognizer::addToView(QWidget* view)
{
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
            m_timer.start(static_cast<int>(m_minimumSeconds * 1000));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (m_timer.isActive()) {
            m_timer.stop();
            m_state = State::Failed;
            break;
        }
        if (m_state == State::Began) {
            setState(State::Ended);
            m_state = State::Possible;
            if (m_delaysTouchesBegan) {
                // The recognised press is the gesture's, not a tap on the view.
                if (auto* button = qobject_cast<QAbstractButton*>(m_view.data()))
                    button->setDown(false);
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
        m_timer.stop();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
