#pragma once

#include "platform/core/store/AttributeValue.h"
#include "platform/core/store/EntityDescription.h"
#include "platform/core/store/StoreResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ManagedObjectContext;

// One record of the object store. A context hands out at most one object per
// stored record, so two references to the same record are the same object.
// Record classes derive from it and add typed accessors; the context creates
// them by the class name the data model gives the entity.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    using Factory = std::function<std::shared_ptr<ManagedObject>(std::shared_ptr<const EntityDescription> entity)>;

    // Makes a record class known by its class name; registering again replaces it.
    static void registerClass(const std::string& className, Factory factory);
    // A new object of the entity's record class (a plain ManagedObject when the
    // class is not registered), holding the entity's default values.
    static std::shared_ptr<ManagedObject> instantiate(std::shared_ptr<const EntityDescription> entity);

    explicit ManagedObject(std::shared_ptr<const EntityDescription> entity);
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const { return *m_entity; }
    // The context the object lives in, or nullptr once it has none (its deletion
    // was saved, or the context is gone).
    ManagedObjectContext* managedObjectContext() const { return m_context; }
    // The stored record's key; nothing until the object's insertion has been
    // saved. Every key is a possible key: SQLite hands out 0 and negative keys
    // too, to records that other programs wrote.
    std::optional<std::int64_t> storeID() const { return m_storeID; }

    // The attribute's value; nil when it has none or there is no such attribute.
    AttributeValue valueForKey(std::string_view key) const;
    // Fails, changing nothing, for an unknown key or a value the attribute cannot hold.
    StoreResult<void> setValueForKey(AttributeValue value, std::string_view key);
    // Attribute names are plain keys: a key path is one key.
    StoreResult<void> setValueForKeyPath(AttributeValue value, std::string_view keyPath)
    {
        return setValueForKey(std::move(value), keyPath);
    }

    // Values by attribute index, in the entity's declaration order.
    const std::vector<AttributeValue>& primitiveValues() const { return m_values; }

    bool isInserted() const { return m_isInserted; }
    bool isUpdated() const { return m_isUpdated; }
    bool isDeleted() const { return m_isDeleted; }
    bool hasChanges() const { return m_isInserted || m_isUpdated || m_isDeleted; }

protected:
    // Typed reads for record classes: an absent text reads as nothing, an absent
    // number as 0 and an absent truth value as false.
    std::optional<std::string> stringValueForKey(std::string_view key) const;
    std::int64_t integerValueForKey(std::string_view key) const;
    double doubleValueForKey(std::string_view key) const;
    bool boolValueForKey(std::string_view key) const;

private:
    friend class ManagedObjectContext;

    std::shared_ptr<const EntityDescription> m_entity;
    std::vector<AttributeValue> m_values;
    ManagedObjectContext* m_context = nullptr;
    std::optional<std::int64_t> m_storeID;
    bool m_isInserted = false;
    bool m_isUpdated = false;
    bool m_isDeleted = false;
};

} // namespace platform
