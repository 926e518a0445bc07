/*
 * The UI test fixture. The constructor swaps the manual queue for the real Qt queue. SetUp gives
 * each test an emptied data folder of its own. TearDown flushes events, fails the test for every
 * open overlay that is not a sheet and every visible modal window, then closes them and flushes
 * again. overlaysLeftUp and the closing loop both use mustNotBeLeftUp, so what is reported and
 * what is closed are the same set.
 */
#include "tests/support/UiTest.h"

#include "platform/qt/overlays/ModalOverlay.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdlib>

namespace testsupport {

namespace {

bool mustNotBeLeftUp(const platform::ModalOverlay* overlay)
{
    // A presented screen is a place the test went to; alerts and progress
    // overlays are questions and waits that the test did not see through.
    return overlay->isOpen() && overlay->level() != platform::ModalOverlay::Level::Sheet;
}

} // namespace

UiTest::UiTest()
{
    // m_queue is declared before m_services, so it exists when handed over here and is destroyed
    // after the services that point at it.
    m_services.services().setMainQueue(m_queue);
}

void UiTest::SetUp()
{
    // A fresh data folder per test, under the one that ctest gives the executable.
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unlike freshTestFolder, this keeps the "/" of parameterised names, so such a test's folder
    // sits one level deeper.
    m_dataFolder = root / (std::string(info->test_suite_name()) + "." + info->name());
    // Removes what an earlier run of the same test left.
    std::filesystem::remove_all(m_dataFolder);
    std::filesystem::create_directories(m_dataFolder);
    m_services.services().setDataFolder(m_dataFolder);
}

void UiTest::TearDown()
{
    // Events are flushed first so overlays that close through queued events or deferred deletes
    // are gone before the check, instead of being reported.
    processEvents();
    const QStringList left = overlaysLeftUp();
    if (!left.isEmpty())
        ADD_FAILURE() << "left up at the end of the test: " << left.join(QStringLiteral("; ")).toStdString();
    // The top-level widgets are listed again for closing, so windows that went away during
    // reporting are not touched.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (platform::ModalOverlay* overlay : top->findChildren<platform::ModalOverlay*>())
            if (mustNotBeLeftUp(overlay))
                overlay->closeImmediately();
        if (top->isVisible() && top->isModal())
            top->close();
    }
    // Runs the closes just requested, and their deferred deletions, before the next test starts.
    processEvents();
}

QStringList UiTest::overlaysLeftUp()
{
    QStringList left;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (const platform::ModalOverlay* overlay : top->findChildren<platform::ModalOverlay*>())
            if (mustNotBeLeftUp(overlay))
                left << QStringLiteral("%1 \"%2\"")
                            .arg(QString::fromLatin1(overlay->metaObject()->className()), overlay->accessibleName());
        if (top->isVisible() && top->isModal())
            left << QStringLiteral("modal window %1 \"%2\"")
                        .arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
    }
    return left;
}

QString UiTest::screenshot(QWidget* widget, const QString& state) const
{
    const QByteArray dir = qgetenv("SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return {};
    QDir().mkpath(QString::fromLocal8Bit(dir));
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("%1_%2_%3.png")
                       .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()), state);
    // Parameterised suite and case names carry "/", which would otherwise name a subfolder.
    name.replace('/', '_');
    const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(name);
    // The whole window is grabbed, not just the widget.
    QWidget* top = widget->window();
    top->grab().save(path);
    return path;
}

bool UiTest::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // Processes events between checks of the condition and returns as soon as it holds.
    return QTest::qWaitFor(condition, timeoutMs);
}

void UiTest::processEvents()
{
    QApplication::processEvents();
    // deleteLater objects are not deleted by processEvents called outside a running event loop, so
    // their events are sent explicitly. A second pass then runs events those deletions caused.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace testsupport
