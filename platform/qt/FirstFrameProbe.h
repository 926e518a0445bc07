#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace platform {

// For start-up timing: once a window has painted its whole first frame, writes
// "first-frame <monotonic clock in ns>" to stdout and ends the event loop. It
// watches every widget of that window and queues the report, so the frame is
// complete before it is taken. Whatever the program does on its way out is
// not part of the figure.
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
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit FirstFrameProbe(QWidget* window) : QObject(window), m_window(window) {}

    QWidget* m_window;
    bool m_seen = false;
};

} // namespace platform
