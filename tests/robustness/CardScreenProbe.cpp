// The application as the user starts it, which then opens the card screen the
// way a tap on the first row of the start menu does and types one digit on
// its keypad. It writes "card-screen-open" on stdout once the screen shows,
// and keeps running until it is ended, like the application. The robustness
// tests start it on damaged files to reach what the card screen reads.
#include "app/AppDelegate.h"
#include "cards/HomeViewController.h"
#include "main/ScreenRegistry.h"
#include "platform/qt/ApplicationMain.h"
#include "platform/qt/navigation/ViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

template <typename Screen> Screen* shownScreen()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (Screen* screen : top->findChildren<Screen*>())
            if (screen->isVisible())
                return screen;
    return nullptr;
}

void openCardScreen()
{
    auto* start = shownScreen<platform::ViewController>();
    if (!start) {
        QTimer::singleShot(20, openCardScreen);
        return;
    }
    start->performSegueWithIdentifier(QStringLiteral("openRezOdevi"), nullptr);
    auto check = std::make_shared<std::function<void()>>();
    *check = [check] {
        auto* card = shownScreen<HomeViewController>();
        if (!card) {
            QTimer::singleShot(20, *check);
            return;
        }
        if (card->btnOneCalc)
            card->btnOneCalc->click();
        std::printf("card-screen-open\n");
        std::fflush(stdout);
    };
    QTimer::singleShot(0, *check);
}

void scheduleOpening()
{
    QTimer::singleShot(0, openCardScreen);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleOpening)

int main(int argc, char** argv)
{
    registerApplicationClasses();
    return platform::ApplicationMain(argc, argv, std::nullopt, AppDelegate::className());
}
