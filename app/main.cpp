/*
 * Registers the application's classes, then runs the platform loop with AppDelegate as its
 * delegate.
 */
#include "app/AppDelegate.h"
#include "app/ScreenRegistry.h"
#include "platform/ApplicationMain.h"

int main(int argc, char** argv)
{
    registerApplicationClasses();
    platform::ApplicationMain(argc, argv, std::nullopt, AppDelegate::className());
    return 0;
}
