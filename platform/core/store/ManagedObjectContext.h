#pragma once

#include "platform/core/store/FetchRequest.h"
#include "platform/core/store/ManagedObject.h"
#include "platform/core/store/ManagedObjectModel.h"
#include "platform/core/store/StoreResult.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class SqliteStore;

// The main-thread view of the store. Inserts, changes and deletions stay
// pending here until save() writes them in one transaction; fetches see them
// already (pending inserts are answered, pending deletions are not). A failed
// save keeps every change pending for the next one. While the context lives it
// answers the same object for the same stored record.
//
// A fetch that returns objects as faults (the request's default) reads only
// the records' keys; each record's values are read when first used, together
// with those of up to a batch of its still unread neighbours in that fetch.
// Objects that leave the context (their deletion saved, another store set,
// the context gone) have their values read first, so they keep them.
class ManagedObjectContext {
public:
    using Objects = std::vector<std::shared_ptr<ManagedObject>>;

    explicit ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    // Without a store, fetches and saves fail; inserts are kept pending.
    void setPersistentStore(std::shared_ptr<SqliteStore> store);
    bool hasPersistentStore() const { return m_store != nullptr; }

    std::shared_ptr<const EntityDescription> entityForName(std::string_view entityName) const;

    // A new record of the entity, pending insertion, holding the model's defaults.
    StoreResult<std::shared_ptr<ManagedObject>> insertNewObjectForEntityForName(std::string_view entityName);
    template <typename Record> StoreResult<std::shared_ptr<Record>> insertNewObject()
    {
        auto object = insertNewObjectForEntityForName(Record::entityName);
        if (!object)
            return object.error();
        return recordAs<Record>(object.value());
    }

    [[nodiscard]] StoreResult<Objects> executeFetchRequest(const FetchRequest& request);
    template <typename Record>
    [[nodiscard]] StoreResult<std::vector<std::shared_ptr<Record>>> fetch(const FetchRequest& request)
    {
        auto objects = executeFetchRequest(request);
        if (!objects)
            return objects.error();
        std::vector<std::shared_ptr<Record>> records;
        records.reserve(objects.value().size());
        for (const auto& object : objects.value()) {
            auto record = recordAs<Record>(object);
            if (!record)
                return record.error();
            records.push_back(std::move(record.value()));
        }
        return records;
    }

    // Marks the record for deletion at the next save; an unsaved insertion is
    // simply dropped. Objects of another context are left alone.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    bool hasChanges() const { return !m_inserted.empty() || !m_updated.empty() || !m_deleted.empty(); }
    const Objects& insertedObjects() const { return m_inserted; }
    const Objects& updatedObjects() const { return m_updated; }
    const Objects& deletedObjects() const { return m_deleted; }

    // Writes every pending change in one transaction. Without changes it writes
    // nothing and succeeds.
    [[nodiscard]] StoreResult<void> save();

private:
    friend class ManagedObject;
    using Registry = std::unordered_map<std::int64_t, ManagedObject*>;

    template <typename Record>
    static StoreResult<std::shared_ptr<Record>> recordAs(const std::shared_ptr<ManagedObject>& object)
    {
        if (auto record = std::dynamic_pointer_cast<Record>(object))
            return record;
        return StoreError(StoreError::Code::UnknownEntity, "The record class of the entity is not registered.",
                          {{"entity", object->entity().name()}});
    }

    void objectDidChange(ManagedObject& object);
    // Reads the fault's values and those of its unread neighbours in the fetch
    // that made it; a record no longer stored leaves the object a fault.
    void fulfillFault(const ManagedObject& object);
    // Reads the values of every registered object that is still a fault.
    void fulfillAllFaults();
    void forgetObject(ManagedObject& object);
    void detach(ManagedObject& object);
    static void erase(Objects& objects, const ManagedObject& object);

    std::shared_ptr<const ManagedObjectModel> m_model;
    std::shared_ptr<SqliteStore> m_store;
    std::unordered_map<const EntityDescription*, Registry> m_registered;
    Objects m_inserted;
    Objects m_updated;
    Objects m_deleted;
};

} // namespace platform
