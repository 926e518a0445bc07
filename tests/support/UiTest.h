#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Base fixture for UI tests: each test gets an empty data folder and a manual
// check that no modal window was left open.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a PNG of the widget's window as <SCREENSHOT_DIR>/<suite>_<test>_<state>.png
    // when SCREENSHOT_DIR is set. Returns the path written, or empty.
    QString screenshot(QWidget* widget, const QString& state) const;

    // Runs the event loop for the given time (animations, queued calls).
    static void wait(int ms);
    // Runs queued events without waiting.
    static void processEvents();

    std::filesystem::path dataFolder() const { return m_dataFolder; }

private:
    std::filesystem::path m_dataFolder;
    std::string m_savedDataDir;
};

} // namespace testsupport
