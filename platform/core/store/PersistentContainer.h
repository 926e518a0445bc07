#pragma once

#include "platform/core/store/ManagedObjectContext.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/PersistentStoreDescription.h"
#include "platform/core/store/StoreError.h"
#include "platform/core/store/StoreResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class SqliteStore;

// The object store by model name: the data model "<name>.model.json" from the
// application's resources, a store file "<name>.sqlite" in the user's data
// folder, and the main-thread context that works on it.
class PersistentContainer {
public:
    static constexpr const char* modelResourceType = "model.json";
    using LoadCompletion =
        std::function<void(const PersistentStoreDescription& description, const std::optional<StoreError>& error)>;

    // Finds the model among the resources; a missing or malformed model is
    // reported by loadPersistentStores.
    explicit PersistentContainer(std::string name);
    PersistentContainer(std::string name, std::shared_ptr<const ManagedObjectModel> model);
    ~PersistentContainer();
    PersistentContainer(const PersistentContainer&) = delete;
    PersistentContainer& operator=(const PersistentContainer&) = delete;

    const std::string& name() const { return m_name; }
    // nullptr when the model could not be loaded.
    const std::shared_ptr<const ManagedObjectModel>& managedObjectModel() const { return m_model; }
    static std::filesystem::path defaultDirectoryURL();

    const PersistentStoreDescription& persistentStoreDescription() const { return m_description; }
    // Takes effect at the next loadPersistentStores.
    void setPersistentStoreDescription(PersistentStoreDescription description)
    {
        m_description = std::move(description);
    }

    // "<name>.sqlite" in the default directory.
    static std::filesystem::path defaultStoreURL(const std::string& name);

    // Opens (or creates) the store and hands the outcome to the completion
    // before returning. Once a store is loaded, further calls report success.
    // When the description asks for it, an unreadable store is first moved
    // aside (see setAsideStoreURL) and a new one created in its place, and a
    // store that cannot be written or opened is replaced by one in memory
    // (see isStoreInMemory).
    void loadPersistentStores(const LoadCompletion& completion);
    bool isLoaded() const { return m_store != nullptr; }

    // Where this container moved an unreadable store when it loaded; nothing
    // when it found none. The move is also written to the console and left in
    // a SetAsideNote beside the store.
    const std::optional<std::filesystem::path>& setAsideStoreURL() const { return m_setAsideStoreURL; }

    // Whether this container's store lives in memory because its file could
    // not be written or opened (see fallsBackToMemory): nothing saved in it
    // outlives the container. Written to the console when it happens.
    bool isStoreInMemory() const { return m_storeInMemory; }

    // The loaded store, or nullptr.
    SqliteStore* persistentStore() const { return m_store.get(); }

    ManagedObjectContext& viewContext() { return *m_viewContext; }

private:
    StoreResult<std::unique_ptr<SqliteStore>> openSettingAside();
    StoreResult<std::unique_ptr<SqliteStore>> openInMemory(const std::string& reason);

    std::string m_name;
    std::shared_ptr<const ManagedObjectModel> m_model;
    std::optional<StoreError> m_modelError;
    PersistentStoreDescription m_description;
    std::shared_ptr<SqliteStore> m_store;
    std::unique_ptr<ManagedObjectContext> m_viewContext;
    std::optional<std::filesystem::path> m_setAsideStoreURL;
    bool m_storeInMemory = false;
};

} // namespace platform
