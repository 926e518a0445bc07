/*
 * Implements the application delegate. Registration installs a factory that builds each delegate
 * and runs an optional preparation hook; launch configures the app services; termination saves the
 * object store. The store opens on the first call to persistentContainer(), which registers the
 * record classes, loads the store with set-aside and in-memory fallback, and raises the store
 * notices. storeURL() lets those notices be read without opening the store.
 */
#include "app/AppDelegate.h"

#include "app/CardValidate.h"
#include "app/RezOdevi.h"
#include "platform/core/AppServices.h"
#include "platform/core/Services.h"
#include "platform/core/store/FatalError.h"
#include "platform/core/store/SetAsideNote.h"

#include <string>

namespace {
// Where each fatal stop reports itself: the store could not be loaded, or the
// changes could not be saved at termination.
constexpr int kLoadFailureLine = 98;
constexpr int kSaveFailureLine = 115;
constexpr const char* kModelName = "Tarvolen";

// Joins the store error's description and its user info into the message the fatal stops report.
std::string unresolved(const platform::StoreError& error)
{
    return "Unresolved error " + error.description() + ", " + error.userInfoDescription();
}
} // namespace

void AppDelegate::registerClass(std::function<void(AppDelegate& delegate)> prepare)
{
    platform::Application::registerDelegateClass(className(), [prepare = std::move(prepare)] {
        auto delegate = std::make_unique<AppDelegate>();
        if (prepare)
            prepare(*delegate);
        return delegate;
    });
}

AppDelegate* AppDelegate::shared()
{
    // The cast yields nullptr both when the delegate is of another class and when there is none.
    return dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(platform::Application& /*application*/,
                                                           const LaunchOptions* options)
{
    // Launch options (a link, a notification, another application) change nothing.
    if (options) {
        LaunchOptions discarded(*options);
        (void)discarded;
    }
    return configureLaunchServices();
}

// Always answers true, so launching continues whatever the services do; configure runs before
// advertising starts and before the launch event is logged.
bool AppDelegate::configureLaunchServices()
{
    platform::AppServices& services = platform::Services::current().appServices();
    services.configure();
    services.startAdvertising(nullptr);
    services.logEvent("app_open", {});
    return true;
}

void AppDelegate::applicationWillResignActive(platform::Application& /*application*/) {}
void AppDelegate::applicationDidEnterBackground(platform::Application& /*application*/) {}
void AppDelegate::applicationWillEnterForeground(platform::Application& /*application*/) {}
void AppDelegate::applicationDidBecomeActive(platform::Application& /*application*/) {}

// If no screen has touched the store yet, saving opens it here first.
void AppDelegate::applicationWillTerminate(platform::Application& /*application*/)
{
    saveContext();
}

platform::PersistentContainer& AppDelegate::persistentContainer()
{
    if (m_persistentContainer)
        return *m_persistentContainer;
    // The record classes are registered before the container exists, so loading can already create
    // them.
    RezOdevi::registerClass();
    CardValidate::registerClass();
    auto container = std::make_unique<platform::PersistentContainer>(kModelName);
    // A store that cannot be read or written would otherwise stop every run at its end.
    platform::PersistentStoreDescription description = container->persistentStoreDescription();
    description.setSetsAsideUnreadableStore(true);
    description.setFallsBackToMemory(true);
    container->setPersistentStoreDescription(std::move(description));
    container->loadPersistentStores([](const platform::PersistentStoreDescription& /*description*/,
                                       const std::optional<platform::StoreError>& error) {
        if (error)
            platform::fatalError(unresolved(*error), "AppDelegate", kLoadFailureLine);
    });
    // The container is stored and the pending flag set before the observer runs, so an observer
    // that reads the notices finds them ready.
    m_persistentContainer = std::move(container);
    m_storeUnsavedNoticePending = m_persistentContainer->isStoreInMemory();
    if ((m_persistentContainer->setAsideStoreURL() || m_storeUnsavedNoticePending) && m_storeNoticeObserver)
        m_storeNoticeObserver();
    return *m_persistentContainer;
}

std::filesystem::path AppDelegate::storeURL() const
{
    // Before the store is opened, the model's default location is used, so reading the notices
    // never opens the store.
    return m_persistentContainer ? m_persistentContainer->persistentStoreDescription().url()
                                 : platform::PersistentContainer::defaultStoreURL(kModelName);
}

std::optional<std::filesystem::path> AppDelegate::storeSetAsideNotice() const
{
    return platform::SetAsideNote(storeURL()).setAsideURL();
}

std::optional<std::filesystem::path> AppDelegate::storeUnsavedNotice() const
{
    if (!m_storeUnsavedNoticePending)
        return std::nullopt;
    // The notice names the folder that holds the store file.
    return storeURL().parent_path();
}

void AppDelegate::acknowledgeStoreSetAsideNotice()
{
    platform::SetAsideNote(storeURL()).remove();
}

void AppDelegate::saveContext()
{
    platform::ManagedObjectContext& context = persistentContainer().viewContext();
    // With no changes nothing is written, so no save error can stop the process.
    if (!context.hasChanges())
        return;
    if (auto saved = context.save(); !saved)
        platform::fatalError(unresolved(saved.error()), "AppDelegate", kSaveFailureLine);
}
