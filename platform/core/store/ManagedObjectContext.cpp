/*
 * Tracks records between a SQLite-backed store and its callers. New, changed and deleted objects
 * wait in m_inserted, m_updated and m_deleted, which own them, until save hands all three to the
 * store. m_registered maps each entity's store keys to the live objects already handed out, so
 * each stored record has one object; it holds raw pointers, kept valid because a dying object
 * calls forgetObject. Fetches merge store rows with unsaved insertions.
 */
#include "platform/core/store/ManagedObjectContext.h"

#include "platform/core/store/SqliteStore.h"

#include <algorithm>
#include <utility>

namespace platform {

// A null model becomes one with no entities, so every lookup fails with UnknownEntity instead of
// reaching through null.
ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ManagedObjectModel> model)
    : m_model(model ? std::move(model)
                    : std::make_shared<const ManagedObjectModel>(std::string(), ManagedObjectModel::Entities()))
{
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Objects may outlive the context; they must not call back into it.
    for (auto& [entity, registry] : m_registered)
        for (auto& [id, object] : registry)
            detach(*object);
    for (auto& object : m_inserted)
        detach(*object);
}

void ManagedObjectContext::detach(ManagedObject& object)
{
    object.m_context = nullptr;
}

void ManagedObjectContext::setPersistentStore(std::shared_ptr<SqliteStore> store)
{
    if (store == m_store)
        return;
    // Records of another store are not records of this one.
    for (auto& [entity, registry] : m_registered)
        for (auto& [id, object] : registry)
            detach(*object);
    m_registered.clear();
    // Pending insertions stay and go into the new store at the next save; updates and deletions
    // named rows of the old store, so their marks are dropped.
    for (auto& object : m_updated)
        object->m_isUpdated = false;
    for (auto& object : m_deleted)
        object->m_isDeleted = false;
    m_updated.clear();
    m_deleted.clear();
    m_store = std::move(store);
}

std::shared_ptr<const EntityDescription> ManagedObjectContext::entityForName(std::string_view entityName) const
{
    return m_model->entityNamed(entityName);
}

StoreResult<std::shared_ptr<ManagedObject>>
ManagedObjectContext::insertNewObjectForEntityForName(std::string_view entityName)
{
    auto entity = entityForName(entityName);
    if (!entity)
        return StoreError(StoreError::Code::UnknownEntity, "The data model has no entity of that name.",
                          {{"entity", std::string(entityName)}});
    auto object = ManagedObject::instantiate(std::move(entity));
    object->m_context = this;
    object->m_isInserted = true;
    m_inserted.push_back(object);
    return object;
}

StoreResult<ManagedObjectContext::Objects> ManagedObjectContext::executeFetchRequest(const FetchRequest& request)
{
    auto entity = entityForName(request.entityName());
    if (!entity)
        return StoreError(StoreError::Code::UnknownEntity, "The data model has no entity of that name.",
                          {{"entity", request.entityName()}});
    // The predicate is checked against the entity before the store is touched; an Integer16
    // attribute compared with 70000, for example, gives ValidationValueType.
    const Predicate* predicate = request.predicate() ? &*request.predicate() : nullptr;
    if (predicate) {
        const AttributeDescription* attribute = entity->attributeNamed(predicate->key());
        if (!attribute)
            return StoreError(StoreError::Code::UnknownKey, "The predicate names no attribute of the entity.",
                              {{"entity", entity->name()}, {"key", predicate->key()}});
        if (!attribute->accepts(predicate->value()))
            return StoreError(StoreError::Code::ValidationValueType,
                              "The predicate's value does not fit the attribute's type.",
                              {{"entity", entity->name()}, {"predicate", predicate->description()}});
    }
    if (!m_store)
        return StoreError(StoreError::Code::NoStore, "No store is loaded.");

    // A changed record may match in memory but not as stored, or the other way
    // round; while the entity has such changes, every record is tested here.
    const bool changedInMemory = std::any_of(m_updated.begin(), m_updated.end(),
                                             [&](const auto& object) { return &object->entity() == entity.get(); });
    const Predicate* storePredicate = changedInMemory ? nullptr : predicate;
    const std::size_t limit = request.fetchLimit();
    // A limit of 0 never fills; with a limit of 2, the second result makes full true.
    auto full = [&](const Objects& found) { return limit != 0 && found.size() >= limit; };

    Objects results;
    Registry& registry = m_registered[entity.get()];
    if (!full(results)) {
        auto fetched = m_store->fetch(*entity, storePredicate, [&](const SqliteStore::Row& row) {
            const std::int64_t id = row.storeID();
            std::shared_ptr<ManagedObject> object;
            // A row that already has a live object reuses it, keeping its in-memory values; a row
            // deleted here but not yet saved is skipped.
            if (auto it = registry.find(id); it != registry.end()) {
                if (it->second->m_isDeleted)
                    return true;
                object = it->second->weak_from_this().lock();
            }
            if (!object) {
                object = ManagedObject::instantiate(entity);
                // Values are read from the row only for a new object, so a fetch does not
                // overwrite unsaved edits on a live one.
                row.readValues(object->m_values);
                object->m_storeID = id;
                object->m_context = this;
                registry[id] = object.get();
            }
            // The in-memory test runs only when the store was not given the predicate, so each
            // record is tested once.
            if (predicate && !storePredicate && !predicate->evaluateWithObject(*object))
                return true;
            results.push_back(std::move(object));
            return !full(results);
        });
        if (!fetched)
            return fetched.error();
    }
    // Unsaved insertions come after stored rows, in insertion order, count toward the same limit
    // and are matched on their in-memory values.
    for (const auto& object : m_inserted) {
        if (full(results))
            break;
        if (&object->entity() == entity.get() && (!predicate || predicate->evaluateWithObject(*object)))
            results.push_back(object);
    }
    return results;
}

void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>& object)
{
    if (!object || object->m_context != this || object->m_isDeleted)
        return;
    // An object that was never saved has no row, so deleting it only drops it from the pending
    // insertions; nothing reaches the store.
    if (object->m_isInserted) {
        object->m_isInserted = false;
        detach(*object);
        erase(m_inserted, *object);
        return;
    }
    // A pending update gives way to the deletion, since the row is going away and its new values
    // need not be written.
    if (object->m_isUpdated) {
        object->m_isUpdated = false;
        erase(m_updated, *object);
    }
    object->m_isDeleted = true;
    m_deleted.push_back(object);
}

StoreResult<void> ManagedObjectContext::save()
{
    if (!hasChanges())
        return {};
    if (!m_store)
        return StoreError(StoreError::Code::NoStore, "No store is loaded.");

    auto pointers = [](const Objects& objects) {
        std::vector<const ManagedObject*> raw;
        raw.reserve(objects.size());
        for (const auto& object : objects)
            raw.push_back(object.get());
        return raw;
    };
    const auto inserted = pointers(m_inserted);
    const auto updated = pointers(m_updated);
    // Mandatory attributes are checked before the store sees anything, so a failed check leaves
    // every list and flag as it was.
    for (const auto* changes : {&inserted, &updated})
        for (const ManagedObject* object : *changes) {
            const auto& attributes = object->entity().attributes();
            for (std::size_t i = 0; i < attributes.size(); ++i)
                if (!attributes[i].isOptional() && object->m_values[i].isNull())
                    return StoreError(StoreError::Code::ValidationMissingValue, "A mandatory attribute has no value.",
                                      {{"entity", object->entity().name()}, {"key", attributes[i].name()}});
        }

    // The loop below reads one key per inserted object, in the order of m_inserted.
    auto keys = m_store->save(inserted, updated, pointers(m_deleted));
    if (!keys)
        return keys.error();

    // Deletions first: SQLite may give a new record the key of one this save
    // deleted, and that key must then name the new record.
    for (auto& object : m_deleted) {
        // Removing the entry now keeps it from shadowing a reused key given to an inserted object
        // below; once detached, the object's destructor no longer calls into the context.
        forgetObject(*object);
        detach(*object);
    }
    for (auto& object : m_updated)
        object->m_isUpdated = false;
    for (std::size_t i = 0; i < m_inserted.size(); ++i) {
        ManagedObject& object = *m_inserted[i];
        object.m_storeID = keys.value()[i];
        object.m_isInserted = false;
        m_registered[&object.entity()][*object.m_storeID] = &object;
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    return {};
}

void ManagedObjectContext::objectDidChange(ManagedObject& object)
{
    // Inserted objects are written whole and deleted ones not at all, so only a saved object joins
    // m_updated, and only once.
    if (object.m_isInserted || object.m_isDeleted || object.m_isUpdated)
        return;
    object.m_isUpdated = true;
    m_updated.push_back(object.shared_from_this());
}

void ManagedObjectContext::forgetObject(ManagedObject& object)
{
    auto registry = m_registered.find(&object.entity());
    if (registry == m_registered.end())
        return;
    if (!object.m_storeID)
        return;
    auto it = registry->second.find(*object.m_storeID);
    // The pointer check keeps an entry that another object now holds for the same key, as when a
    // deleted record's key is reused.
    if (it != registry->second.end() && it->second == &object)
        registry->second.erase(it);
}

void ManagedObjectContext::erase(Objects& objects, const ManagedObject& object)
{
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const auto& candidate) { return candidate.get() == &object; }),
                  objects.end());
}

} // namespace platform
