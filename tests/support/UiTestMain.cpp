#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Entry point of every UI test. Each test installs its own services (see UiTest).
int main(int argc, char** argv)
{
    // Before the application exists, once for the whole process.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
