#include "platform/qt/QtMainQueue.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Entry point of every UI test: the real event loop stands behind the main queue.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::QtMainQueue queue;
    platform::MainQueue::install(&queue);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    platform::MainQueue::install(nullptr);
    return rc;
}
