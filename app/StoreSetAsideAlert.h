#pragma once

class AppDelegate;
class QWidget;

// Tells the user, once, that the stored history could not be read and was set
// aside, and where it is kept; or that this run's history cannot be saved in
// the data folder. The notices themselves are the delegate's
// (storeSetAsideNotice, storeUnsavedNotice); this only shows each as an alert
// with one "Ok", which acknowledges it. Until then the set-aside notice stays,
// so a run that ends first leaves it for the next.
namespace StoreSetAsideAlert {

// Shows the delegate's notice over host's window, the set-aside one first.
// False when there is no notice, no host, or an alert is already up.
bool presentIfPending(AppDelegate& delegate, QWidget* host);

// Shows, over the shared delegate's window, a notice left by an earlier run once
// the main loop runs, and one from this run after the store operation that
// set the store aside or kept it in memory.
void install(AppDelegate& delegate);

} // namespace StoreSetAsideAlert
