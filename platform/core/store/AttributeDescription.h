#pragma once

#include "platform/core/store/AttributeValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AttributeType { Integer16, Integer32, Integer64, Double, Boolean, String };

// One attribute of an entity as the data model declares it.
class AttributeDescription {
public:
    AttributeDescription(std::string name, AttributeType type, bool isOptional, AttributeValue defaultValue,
                         bool isIndexed);

    const std::string& name() const { return m_name; }
    AttributeType attributeType() const { return m_type; }
    bool isOptional() const { return m_isOptional; }
    // What a newly inserted record holds until something sets the attribute.
    const AttributeValue& defaultValue() const { return m_defaultValue; }
    // Whether the store keeps an index so that equality fetches on it stay fast.
    bool isIndexed() const { return m_isIndexed; }

    // Whether the value may be held by this attribute: no value, or a value of
    // the attribute's kind within its range.
    bool accepts(const AttributeValue& value) const;

    static std::string_view typeName(AttributeType type);
    static std::optional<AttributeType> typeNamed(std::string_view name);

private:
    std::string m_name;
    AttributeType m_type;
    bool m_isOptional;
    AttributeValue m_defaultValue;
    bool m_isIndexed;
};

} // namespace platform
