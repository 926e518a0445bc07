#pragma once

class AppDelegate;
class QWidget;

// Tells the user, once, that the stored history could not be read and was set
// aside, and where it is kept. The notice itself is the delegate's
// (storeSetAsideNotice); this only shows it as an alert with one "Ok", which
// acknowledges it. Until then it stays, so a run that ends first leaves it for
// the next.
namespace StoreSetAsideAlert {

// Shows the delegate's notice over host's window. False when there is no
// notice, no host, or the alert is already up.
bool presentIfPending(AppDelegate& delegate, QWidget* host);

// Shows, over the shared delegate's window, a notice left by an earlier run once
// the main loop runs, and one from this run after the store operation that
// set the store aside.
void install(AppDelegate& delegate);

} // namespace StoreSetAsideAlert
