#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

// For start-up timing: ends the event loop once a window has painted its
// first frame. It watches every widget of that window and queues the quit,
// so the whole frame is painted before the loop ends.
class FirstFrameProbe : public QObject {
public:
    static void install(QWidget& window)
    {
        QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(&window));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !m_seen && widget && widget->window() == m_window) {
            m_seen = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstFrameProbe(QWidget* window) : QObject(window), m_window(window) {}

    QWidget* m_window;
    bool m_seen = false;
};

} // namespace platform
