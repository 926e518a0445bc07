#pragma once

#include "platform/core/Application.h"
#include "platform/core/store/PersistentContainer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

// The application's delegate: runs the launch sequence once per process and
// saves the object store when the application is about to end. It owns the
// object store, which every screen reaches through the shared application.
class AppDelegate final : public platform::ApplicationDelegate {
public:
    static constexpr const char* className() { return "AppDelegate"; }
    // Makes AppDelegate known to the main loop by its class name; prepare, when
    // given, is run on each new delegate (the screens' layer hooks in there).
    static void registerClass(std::function<void(AppDelegate& delegate)> prepare = {});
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
    // of the process. A store that is damaged, no database or of another data
    // model is set aside and a new one created. Where the store cannot be
    // written or created (a read-only data folder, say), this run keeps its
    // history in memory instead; only a missing data model stops the process.
    platform::PersistentContainer& persistentContainer();
    // Saves the view context when it has changes; a failed save stops the process.
    void saveContext();

    // Where an unreadable store was set aside, until the user has been told:
    // from this run, or from an earlier one that ended before it could tell.
    // Reading it opens no store.
    std::optional<std::filesystem::path> storeSetAsideNotice() const;
    // The user has been told: the notice goes.
    void acknowledgeStoreSetAsideNotice();
    // The folder this run's history cannot be saved in, because the store is
    // kept in memory, until the user has been told. Reading it opens no store.
    std::optional<std::filesystem::path> storeUnsavedNotice() const;
    void acknowledgeStoreUnsavedNotice() { m_storeUnsavedNoticePending = false; }
    // Called, on the main thread and within the store operation that opened
    // the store, when this run sets a store aside or keeps it in memory.
    void setStoreNoticeObserver(std::function<void()> observer) { m_storeNoticeObserver = std::move(observer); }

private:
    std::filesystem::path storeURL() const;

    std::unique_ptr<platform::PersistentContainer> m_persistentContainer;
    std::function<void()> m_storeNoticeObserver;
    bool m_storeUnsavedNoticePending = false;
};
