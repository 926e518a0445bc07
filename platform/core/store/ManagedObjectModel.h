#pragma once

#include "platform/core/store/EntityDescription.h"
#include "platform/core/store/StoreResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The data model: the entities a store holds and their attributes, read from a
// JSON resource file:
//   { "name": "...", "entities": [ { "name": "...", "className": "...",
//       "attributes": [ { "name": "...", "type": "string", "optional": true,
//                         "defaultValue": ..., "indexed": false } ] } ] }
// Entity and attribute names become table and column names of the store, so
// only plain identifiers are accepted, and none that the store keeps for itself.
class ManagedObjectModel {
public:
    using Entities = std::vector<std::shared_ptr<const EntityDescription>>;

    static StoreResult<std::shared_ptr<const ManagedObjectModel>> loadFromFile(const std::filesystem::path& path);
    static StoreResult<std::shared_ptr<const ManagedObjectModel>> fromJson(std::string_view text);

    ManagedObjectModel(std::string name, Entities entities);

    const std::string& name() const { return m_name; }
    const Entities& entities() const { return m_entities; }
    std::shared_ptr<const EntityDescription> entityNamed(std::string_view name) const;

    // What a store must have been written with to be read by this model: every
    // entity with its attributes' names and types, in a fixed order. Defaults,
    // optionality and indexes do not change the stored form and are left out.
    std::string versionDescription() const;

    static bool isValidIdentifier(std::string_view name);

private:
    std::string m_name;
    Entities m_entities;
};

} // namespace platform
