#include "platform/core/store/Predicate.h"

#include "platform/core/store/ManagedObject.h"

#include <utility>

namespace platform {

Predicate::Predicate(std::string key, AttributeValue value) : m_key(std::move(key)), m_value(std::move(value)) {}

Predicate Predicate::equal(std::string key, AttributeValue value)
{
    return Predicate(std::move(key), std::move(value));
}

bool Predicate::evaluateWithObject(const ManagedObject& object) const
{
    if (!object.entity().indexOfAttribute(m_key))
        return false;
    return object.valueForKey(m_key) == m_value;
}

std::string Predicate::description() const
{
    return m_key + " == " + m_value.description();
}

} // namespace platform
