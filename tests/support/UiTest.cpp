#include "tests/support/UiTest.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdlib>

namespace testsupport {

void UiTest::SetUp()
{
    // A fresh data folder per test, under the one that ctest gives the executable.
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dataFolder = root / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(m_dataFolder);
    std::filesystem::create_directories(m_dataFolder);
    m_savedDataDir = base ? std::string(base) : std::string();
    ::setenv("TARVOLEN_DATA_DIR", m_dataFolder.c_str(), 1);
}

void UiTest::TearDown()
{
    if (m_savedDataDir.empty())
        ::unsetenv("TARVOLEN_DATA_DIR");
    else
        ::setenv("TARVOLEN_DATA_DIR", m_savedDataDir.c_str(), 1);
    // A modal left open would hang the next test; close whatever is left.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            w->close();
    processEvents();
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
    name.replace('/', '_');
    const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(name);
    QWidget* top = widget->window();
    top->grab().save(path);
    return path;
}

void UiTest::wait(int ms)
{
    QTest::qWait(ms);
}

void UiTest::processEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace testsupport
