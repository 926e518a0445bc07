/*
 * Implements records: a process-wide registry of record-class factories, construction with the
 * entity's default values, and attribute access by key through the entity's name index. Writes go
 * through setValueForKey, which validates the value, skips an unchanged one and tells the owning
 * context so it queues the object for saving. The destructor lets the context drop its non-owning
 * pointer to the object.
 */
#include "platform/core/store/ManagedObject.h"

#include "platform/core/store/ManagedObjectContext.h"

#include <map>
#include <utility>

namespace platform {

namespace {
// A function-local static is built on first use, so registerClass works even when called during
// other files' static initialization.
std::map<std::string, ManagedObject::Factory, std::less<>>& classes()
{
    static std::map<std::string, ManagedObject::Factory, std::less<>> registry;
    return registry;
}
} // namespace

void ManagedObject::registerClass(const std::string& className, Factory factory)
{
    classes()[className] = std::move(factory);
}

std::shared_ptr<ManagedObject> ManagedObject::instantiate(std::shared_ptr<const EntityDescription> entity)
{
    auto it = classes().find(entity->managedObjectClassName());
    // A missing or empty factory, or one that returns null, falls back to a plain ManagedObject,
    // so instantiate does not return null.
    if (it != classes().end() && it->second)
        if (auto object = it->second(entity))
            return object;
    return std::make_shared<ManagedObject>(std::move(entity));
}

ManagedObject::ManagedObject(std::shared_ptr<const EntityDescription> entity) : m_entity(std::move(entity))
{
    m_values.reserve(m_entity->attributes().size());
    for (const auto& attribute : m_entity->attributes())
        m_values.push_back(attribute.defaultValue());
}

ManagedObject::~ManagedObject()
{
    // Only saved objects sit in the context's registry, which holds raw pointers, so the entry is
    // removed before the object's memory goes away.
    if (m_context && m_storeID)
        m_context->forgetObject(*this);
}

AttributeValue ManagedObject::valueForKey(std::string_view key) const
{
    auto index = m_entity->indexOfAttribute(key);
    return index ? m_values[*index] : AttributeValue();
}

StoreResult<void> ManagedObject::setValueForKey(AttributeValue value, std::string_view key)
{
    auto index = m_entity->indexOfAttribute(key);
    if (!index)
        return StoreError(StoreError::Code::UnknownKey, "The record has no attribute of that name.",
                          {{"entity", m_entity->name()}, {"key", std::string(key)}});
    const auto& attribute = m_entity->attributes()[*index];
    if (!attribute.accepts(value))
        return StoreError(StoreError::Code::ValidationValueType, "The value does not fit the attribute's type.",
                          {{"entity", m_entity->name()},
                           {"key", attribute.name()},
                           {"type", std::string(AttributeDescription::typeName(attribute.attributeType()))},
                           {"value", value.description()}});
    // An equal value returns without marking the object updated, so setting a record to what it
    // already holds leaves nothing to save.
    if (m_values[*index] == value)
        return {};
    m_values[*index] = std::move(value);
    if (m_context)
        m_context->objectDidChange(*this);
    return {};
}

std::optional<std::string> ManagedObject::stringValueForKey(std::string_view key) const
{
    auto index = m_entity->indexOfAttribute(key);
    if (!index)
        return std::nullopt;
    if (const std::string* text = m_values[*index].string())
        return *text;
    return std::nullopt;
}

std::int64_t ManagedObject::integerValueForKey(std::string_view key) const
{
    auto index = m_entity->indexOfAttribute(key);
    // A missing key, an empty value and a value of another kind all read as 0.
    return index ? m_values[*index].integer().value_or(0) : 0;
}

double ManagedObject::doubleValueForKey(std::string_view key) const
{
    auto index = m_entity->indexOfAttribute(key);
    return index ? m_values[*index].number().value_or(0.0) : 0.0;
}

bool ManagedObject::boolValueForKey(std::string_view key) const
{
    auto index = m_entity->indexOfAttribute(key);
    return index ? m_values[*index].boolean().value_or(false) : false;
}

} // namespace platform
