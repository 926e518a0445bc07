// The yardstick for start-up: a bare Qt window that shows one label, ending
// its loop after the first painted frame, as the application does under the
// start-up probe.
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget* window) : QObject(window), m_window(window) {}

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
    QWidget* m_window;
    bool m_seen = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tarvolen"));
    label.resize(390, 844);
    app.installEventFilter(new FirstFrame(&label));
    label.show();
    return QApplication::exec();
}
