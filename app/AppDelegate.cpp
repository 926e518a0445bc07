#include "app/AppDelegate.h"

#include "app/CardValidate.h"
#include "app/RezOdevi.h"
#include "platform/core/AppServices.h"
#include "platform/core/Services.h"
#include "platform/core/store/FatalError.h"

#include <string>

namespace {
// Where each fatal stop reports itself: the store could not be loaded, or the
// changes could not be saved at termination.
constexpr int kLoadFailureLine = 98;
constexpr int kSaveFailureLine = 115;

std::string unresolved(const platform::StoreError& error)
{
    return "Unresolved error " + error.description() + ", " + error.userInfoDescription();
}
} // namespace

void AppDelegate::registerClass()
{
    platform::Application::registerDelegateClass(className(), [] { return std::make_unique<AppDelegate>(); });
}

AppDelegate* AppDelegate::shared()
{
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

void AppDelegate::applicationWillTerminate(platform::Application& /*application*/)
{
    saveContext();
}

platform::PersistentContainer& AppDelegate::persistentContainer()
{
    if (m_persistentContainer)
        return *m_persistentContainer;
    RezOdevi::registerClass();
    CardValidate::registerClass();
    auto container = std::make_unique<platform::PersistentContainer>("Tarvolen");
    container->loadPersistentStores([](const platform::PersistentStoreDescription& /*description*/,
                                       const std::optional<platform::StoreError>& error) {
        if (error)
            platform::fatalError(unresolved(*error), "AppDelegate", kLoadFailureLine);
    });
    m_persistentContainer = std::move(container);
    return *m_persistentContainer;
}

void AppDelegate::saveContext()
{
    platform::ManagedObjectContext& context = persistentContainer().viewContext();
    if (!context.hasChanges())
        return;
    if (auto saved = context.save(); !saved)
        platform::fatalError(unresolved(saved.error()), "AppDelegate", kSaveFailureLine);
}
