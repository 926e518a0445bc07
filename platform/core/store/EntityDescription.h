#pragma once

#include "platform/core/store/AttributeDescription.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entity of the data model: its name, the record class that stands for it
// and its attributes in declaration order.
class EntityDescription {
public:
    EntityDescription(std::string name, std::string managedObjectClassName,
                      std::vector<AttributeDescription> attributes);

    const std::string& name() const { return m_name; }
    // Empty when the entity's records are plain ManagedObjects.
    const std::string& managedObjectClassName() const { return m_className; }
    const std::vector<AttributeDescription>& attributes() const { return m_attributes; }

    std::optional<std::size_t> indexOfAttribute(std::string_view name) const;
    const AttributeDescription* attributeNamed(std::string_view name) const;

private:
    std::string m_name;
    std::string m_className;
    std::vector<AttributeDescription> m_attributes;
    std::map<std::string, std::size_t, std::less<>> m_indexByName;
};

} // namespace platform
