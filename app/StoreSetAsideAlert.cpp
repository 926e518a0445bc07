#include "app/StoreSetAsideAlert.h"

#include "app/AlertForm.h"
#include "app/AppDelegate.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/overlays/AlertController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace StoreSetAsideAlert {

namespace {

QPointer<platform::AlertController>& shownAlert()
{
    static QPointer<platform::AlertController> alert;
    return alert;
}

// A path is one long word, and the alert wraps its text at word breaks only:
// separators get a break opportunity after them, and so does every twentieth
// character of a long name.
QString breakable(const QString& path)
{
    QString text;
    int run = 0;
    for (const QChar c : path) {
        text += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
            ++run == 20) {
            text += QChar(0x200B);
            run = 0;
        }
    }
    return text;
}

// After the current work: the store is opened in the middle of a screen's
// operation, and at start-up the window is not up yet.
void presentLater()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (AppDelegate* delegate = AppDelegate::shared())
            presentIfPending(*delegate, delegate->window);
    });
}

} // namespace

bool presentIfPending(AppDelegate& delegate, QWidget* host)
{
    const auto setAside = delegate.storeSetAsideNotice();
    const auto unsaved = setAside ? std::nullopt : delegate.storeUnsavedNotice();
    if ((!setAside && !unsaved) || !host)
        return false;
    if (shownAlert() && shownAlert()->isPresented())
        return false;
    auto* alert =
        setAside ? AlertForm::tintedAlert(
                       QStringLiteral("History set aside"),
                       QStringLiteral("Your saved lookups could not be read, so a new, empty history has been started. "
                                      "The old one is kept at:\n%1")
                           .arg(breakable(QString::fromStdString(setAside->string()))))
                 : AlertForm::tintedAlert(
                       QStringLiteral("History not saved"),
                       QStringLiteral("Your lookups cannot be saved in:\n%1\nThey are kept until the application "
                                      "closes. Lookups saved earlier are left as they are.")
                           .arg(breakable(QString::fromStdString(unsaved->string()))));
    // The delegate lives as long as the application, the window's alerts not.
    // A second notice waits for the first to be read.
    alert->addAction(
        {QStringLiteral("Ok"), platform::AlertAction::Style::Default, [&delegate, isSetAside = bool(setAside)] {
             if (isSetAside)
                 delegate.acknowledgeStoreSetAsideNotice();
             else
                 delegate.acknowledgeStoreUnsavedNotice();
             presentLater();
         }});
    if (!alert->present(host, true))
        return false;
    shownAlert() = alert;
    return true;
}

void install(AppDelegate& delegate)
{
    delegate.setStoreNoticeObserver(presentLater);
    presentLater();
}

} // namespace StoreSetAsideAlert
