#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform {

// Recognises a finger (mouse button) held on a view for a minimum time. The
// action runs when the press is recognised (Began) and when it is released
// (Ended). With delaysTouchesBegan on, a recognised press never reaches the
// view as a tap. The minimum time is kept by the main queue of the current
// services, so that tests can move its clock instead of holding the button.
class LongPressGestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Ended, Cancelled, Failed };
    using Action = std::function<void(LongPressGestureRecognizer& recognizer)>;

    explicit LongPressGestureRecognizer(Action action, QObject* parent = nullptr);

    void setMinimumPressDuration(double seconds);
    double minimumPressDuration() const { return m_minimumSeconds; }
    void setDelaysTouchesBegan(bool delays) { m_delaysTouchesBegan = delays; }
    bool delaysTouchesBegan() const { return m_delaysTouchesBegan; }
    State state() const { return m_state; }
    QWidget* view() const { return m_view; }

    void addToView(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setState(State state);

    Action m_action;
    QPointer<QWidget> m_view;
    bool m_pressPending = false;
    std::uint64_t m_press = 0;
    double m_minimumSeconds = 0.5;
    bool m_delaysTouchesBegan = false;
    State m_state = State::Possible;
};

} // namespace platform
