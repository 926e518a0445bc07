#pragma once

#include "platform/qt/QtMainQueue.h"
#include "tests/support/TestServices.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace testsupport {

// Base fixture for UI tests. Each test gets its own services (see
// TestServices; the main queue is the real event loop here, and animations
// are off), an empty data folder of its own, and a check at the end: a test
// that leaves an alert, a progress overlay or a modal window up fails, and
// what it left is closed.
//
// The check looks at the windows that still exist when TearDown runs, so keep
// windows as members of the fixture (destroyed after TearDown), not reset in
// an overriding TearDown.
class UiTest : public ::testing::Test {
protected:
    UiTest();

    void SetUp() override;
    void TearDown() override;

    // Saves a PNG of the widget's window as <SCREENSHOT_DIR>/<suite>_<test>_<state>.png
    // when SCREENSHOT_DIR is set. Returns the path written, or empty.
    QString screenshot(QWidget* widget, const QString& state) const;

    // Runs the event loop until the condition holds; false if it still does
    // not after timeoutMs (a bound for failures, never a delay to wait out).
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Runs queued events (and deletes what was deleted later) without waiting.
    static void processEvents();

    // What is up now that a finished test must not leave: open alerts and
    // progress overlays, and visible modal windows, one line each.
    static QStringList overlaysLeftUp();

    TestServices& services() { return m_services; }
    std::filesystem::path dataFolder() const { return m_dataFolder; }

private:
    platform::QtMainQueue m_queue;
    TestServices m_services;
    std::filesystem::path m_dataFolder;
};

} // namespace testsupport
