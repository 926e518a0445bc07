/*
 * Registers the application's classes first, because the main loop then creates its delegate by
 * name.
 */
#include "app/AppDelegate.h"
#include "main/ScreenRegistry.h"
#include "platform/qt/ApplicationMain.h"

int main(int argc, char** argv)
{
    registerApplicationClasses();
    platform::ApplicationMain(argc, argv, std::nullopt, AppDelegate::className());
    return 0;
}
