/*
 * Builds a name-to-position index over the attributes once, at construction, so lookups by key
 * need no scan. The positions match the attribute list and each record's value vector.
 */
#include "platform/core/store/EntityDescription.h"

#include <utility>

namespace platform {

EntityDescription::EntityDescription(std::string name, std::string managedObjectClassName,
                                     std::vector<AttributeDescription> attributes)
    : m_name(std::move(name)), m_className(std::move(managedObjectClassName)), m_attributes(std::move(attributes))
{
    // emplace keeps the first entry for a name, so a later attribute with the same name cannot be
    // reached by key.
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
        m_indexByName.emplace(m_attributes[i].name(), i);
}

std::optional<std::size_t> EntityDescription::indexOfAttribute(std::string_view name) const
{
    auto it = m_indexByName.find(name);
    if (it == m_indexByName.end())
        return std::nullopt;
    return it->second;
}

const AttributeDescription* EntityDescription::attributeNamed(std::string_view name) const
{
    auto index = indexOfAttribute(name);
    return index ? &m_attributes[*index] : nullptr;
}

} // namespace platform
