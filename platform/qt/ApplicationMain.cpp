/*
 * Starts the Qt application, runs the delegate's life cycle on top of it, and returns the event
 * loop's exit code. The main queue and HTTP client live on this stack frame, so the services that
 * point at them are installed before anything else runs and swapped back on each return. SIGTERM
 * and SIGINT are turned into a normal quit through a socket pair. The delegate gets a window, the
 * "Main" storyboard's first screen and a launch call, in that order. Qt's application-state
 * changes are then translated into the delegate's activation and background calls.
 */
#include "platform/qt/ApplicationMain.h"

#include "platform/core/Application.h"
#include "platform/core/Console.h"
#include "platform/core/Services.h"
#include "platform/qt/DeferredHttpClient.h"
#include "platform/qt/FirstFrameProbe.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/ViewController.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The socket pair's two ends: the signal handler writes to [0] and the notifier reads [1]. Both
// stay -1 when socketpair fails, and then no handler is installed.
int g_signalFds[2] = {-1, -1};

// Runs in signal context, so it only calls write, which is async-signal-safe. The byte's value is
// irrelevant: it only makes [1] readable, so the quit happens later in the event loop.
void onTerminationSignal(int)
{
    char one = 1;
    [[maybe_unused]] auto written = ::write(g_signalFds[0], &one, 1);
}

// SIGTERM and SIGINT end the loop normally, so that the delegate is told the
// application terminates and can save what the user did.
void routeTerminationSignals(QApplication& app)
{
    // On failure the signals keep their default action and end the process without any delegate
    // call.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, &app);
    // The notifier is turned off before the byte is drained, so a second signal arriving during
    // shutdown is not reported again.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char c;
        [[maybe_unused]] auto r = ::read(g_signalFds[1], &c, 1);
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int ApplicationMain(int argc, char** argv, const std::optional<std::string>& /*principalClassName*/,
                    const std::string& delegateClassName)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvolen"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvolen"));
    // The services live as long as the event loop; everything else in the
    // services object is the built-in stand-ins.
    QtMainQueue queue;
    DeferredHttpClient httpClient(queue, DeferredHttpClient::defaultModulePath());
    Services services;
    services.setMainQueue(queue);
    services.setHttpClient(httpClient);
    // install hands back the services it replaces, which are put back on both exit paths below.
    Services* previousServices = Services::install(&services);
    routeTerminationSignals(app);

    Application& application = Application::shared();
    application.setDelegate(Application::makeDelegate(delegateClassName));
    ApplicationDelegate* delegate = application.delegate();
    // An unknown class name leaves no delegate; the process exits with 1 and never starts the
    // loop.
    if (!delegate) {
        Console::log("No application delegate class named " + delegateClassName);
        Services::install(previousServices);
        return 1;
    }

    auto* window = new PhoneWindow;
    // The window is not deleted when it closes, so the delete after exec is its only owner's
    // release.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delegate->window = window;
    // Without a "Main" storyboard the window has no root screen, but the delegate is still told
    // that launching finished.
    if (auto board = Storyboard::storyboardWithName(QStringLiteral("Main")))
        window->setRootViewController(board->instantiateInitialViewController());

    delegate->applicationDidFinishLaunchingWithOptions(application, nullptr);

    // previous starts at Active, so the first change out of Active counts as resigning. For
    // example, Active to Suspended calls willResignActive then didEnterBackground, and Suspended
    // to Active calls willEnterForeground then didBecomeActive. Repeats of the same state are
    // ignored.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app,
                     [&application, previous = Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                         auto* d = application.delegate();
                         if (!d || state == previous)
                             return;
                         if (previous == Qt::ApplicationActive)
                             d->applicationWillResignActive(application);
                         if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
                             d->applicationDidEnterBackground(application);
                         if (previous == Qt::ApplicationHidden || previous == Qt::ApplicationSuspended)
                             d->applicationWillEnterForeground(application);
                         if (state == Qt::ApplicationActive)
                             d->applicationDidBecomeActive(application);
                         previous = state;
                     });
    // aboutToQuit fires on every way the loop ends: last window closed, a signal routed above, or
    // the first-frame probe.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&application] {
        if (auto* d = application.delegate())
            d->applicationWillTerminate(application);
    });

    window->show();
    // Set only for start-up timing: the probe ends the loop after the first complete paint.
    if (qEnvironmentVariableIsSet("TARVOLEN_QUIT_AFTER_FIRST_FRAME"))
        FirstFrameProbe::install(*window);
    const int rc = QApplication::exec();
    delete window;
    Services::install(previousServices);
    return rc;
}

} // namespace platform
