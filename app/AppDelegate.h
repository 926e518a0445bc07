#pragma once

#include "platform/core/Application.h"
#include "platform/core/store/PersistentContainer.h"

#include <memory>

// The application's delegate: runs the launch sequence once per process and
// saves the object store when the application is about to end. It owns the
// object store, which every screen reaches through the shared application.
class AppDelegate final : public platform::ApplicationDelegate {
public:
    static constexpr const char* className() { return "AppDelegate"; }
    // Makes AppDelegate known to the main loop by its class name.
    static void registerClass();
    // The shared application's delegate as an AppDelegate, or nullptr when it is not one.
    static AppDelegate* shared();

    bool applicationDidFinishLaunchingWithOptions(platform::Application& application,
                                                  const LaunchOptions* options) override;
    void applicationWillResignActive(platform::Application& application) override;
    void applicationDidEnterBackground(platform::Application& application) override;
    void applicationWillEnterForeground(platform::Application& application) override;
    void applicationDidBecomeActive(platform::Application& application) override;
    void applicationWillTerminate(platform::Application& application) override;

    bool configureLaunchServices();

    // The object store "Tarvolen", opened on first access and kept for the rest
    // of the process. A store that cannot be loaded stops the process.
    platform::PersistentContainer& persistentContainer();
    // Saves the view context when it has changes; a failed save stops the process.
    void saveContext();

private:
    std::unique_ptr<platform::PersistentContainer> m_persistentContainer;
};
