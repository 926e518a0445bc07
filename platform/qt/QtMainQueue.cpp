/*
 * Both calls post to the application object, so tasks run on its thread from the event loop, never
 * inside the call.
 */
#include "platform/qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void QtMainQueue::async(Task task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void QtMainQueue::asyncAfter(std::chrono::milliseconds delay, Task task)
{
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
}

} // namespace platform
