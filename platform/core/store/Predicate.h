#pragma once

#include "platform/core/store/AttributeValue.h"

#include <string>

namespace platform {

class ManagedObject;

// A condition on records: one attribute equal to one value. Texts compare
// exactly, character for character; a value of nil matches records that hold
// no value for the attribute.
class Predicate {
public:
    static Predicate equal(std::string key, AttributeValue value);

    const std::string& key() const { return m_key; }
    const AttributeValue& value() const { return m_value; }

    // False as well when the object has no attribute of that name.
    bool evaluateWithObject(const ManagedObject& object) const;

    // key == value, for diagnostics.
    std::string description() const;

private:
    Predicate(std::string key, AttributeValue value);

    std::string m_key;
    AttributeValue m_value;
};

} // namespace platform
