#include "platform/core/store/ManagedObjectModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace platform {

namespace {
using Json = nlohmann::json;

StoreError invalid(const std::string& reason)
{
    return StoreError(StoreError::Code::ModelInvalid, "The data model is invalid.", {{"reason", reason}});
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Names the store uses for its own tables and columns, and SQLite's own.
bool isReserved(std::string_view name)
{
    const std::string low = lowered(name);
    return low.starts_with("z_") || low.starts_with("sqlite_");
}

std::string checkedName(const Json& object, const std::string& what)
{
    auto it = object.find("name");
    if (it == object.end() || !it->is_string())
        throw std::invalid_argument(what + " without a name");
    std::string name = it->get<std::string>();
    if (!ManagedObjectModel::isValidIdentifier(name))
        throw std::invalid_argument(what + " name is not a plain identifier: " + name);
    if (isReserved(name))
        throw std::invalid_argument(what + " name is reserved by the store: " + name);
    return name;
}

bool flag(const Json& object, const char* key, bool fallback)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

AttributeValue defaultValueOf(const Json& object, const AttributeDescription& probe)
{
    auto it = object.find("defaultValue");
    if (it == object.end() || it->is_null())
        return {};
    AttributeValue value;
    switch (probe.attributeType()) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        if (it->is_number_integer() &&
            !(it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()))
            value = it->get<std::int64_t>();
        break;
    case AttributeType::Double:
        if (it->is_number())
            value = it->get<double>();
        break;
    case AttributeType::Boolean:
        if (it->is_boolean())
            value = it->get<bool>();
        break;
    case AttributeType::String:
        if (it->is_string())
            value = it->get<std::string>();
        break;
    }
    if (value.isNull() || !probe.accepts(value))
        throw std::invalid_argument("default value of " + probe.name() + " does not fit its type");
    return value;
}

AttributeDescription attributeFrom(const Json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("an attribute is not an object");
    std::string name = checkedName(object, "attribute");
    auto typeIt = object.find("type");
    if (typeIt == object.end() || !typeIt->is_string())
        throw std::invalid_argument("attribute " + name + " without a type");
    auto type = AttributeDescription::typeNamed(typeIt->get<std::string>());
    if (!type)
        throw std::invalid_argument("attribute " + name + " has an unknown type: " + typeIt->get<std::string>());
    const bool optional = flag(object, "optional", true);
    const bool indexed = flag(object, "indexed", false);
    AttributeDescription probe(name, *type, optional, {}, indexed);
    return AttributeDescription(name, *type, optional, defaultValueOf(object, probe), indexed);
}

std::shared_ptr<const EntityDescription> entityFrom(const Json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("an entity is not an object");
    std::string name = checkedName(object, "entity");
    std::string className;
    if (auto it = object.find("className"); it != object.end()) {
        if (!it->is_string() || !ManagedObjectModel::isValidIdentifier(it->get<std::string>()))
            throw std::invalid_argument("entity " + name + " has an invalid class name");
        className = it->get<std::string>();
    }
    auto attrs = object.find("attributes");
    if (attrs == object.end() || !attrs->is_array() || attrs->empty())
        throw std::invalid_argument("entity " + name + " has no attributes");
    std::vector<AttributeDescription> attributes;
    std::set<std::string> seen;
    for (const auto& a : *attrs) {
        AttributeDescription attribute = attributeFrom(a);
        // Column names of SQLite ignore case, so neither may the attribute names.
        if (!seen.insert(lowered(attribute.name())).second)
            throw std::invalid_argument("entity " + name + " declares " + attribute.name() + " twice");
        attributes.push_back(std::move(attribute));
    }
    return std::make_shared<EntityDescription>(std::move(name), std::move(className), std::move(attributes));
}
} // namespace

bool ManagedObjectModel::isValidIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!isLetter(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); });
}

StoreResult<std::shared_ptr<const ManagedObjectModel>>
ManagedObjectModel::loadFromFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return StoreError(StoreError::Code::ModelInvalid, "The data model file cannot be read.",
                          {{"path", path.string()}});
    std::ostringstream text;
    text << in.rdbuf();
    auto result = fromJson(text.str());
    if (!result)
        return StoreError(result.error().code(), result.error().localizedDescription(), [&] {
            auto info = result.error().userInfo();
            info["path"] = path.string();
            return info;
        }());
    return result;
}

StoreResult<std::shared_ptr<const ManagedObjectModel>> ManagedObjectModel::fromJson(std::string_view text)
{
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        return invalid("the file is not JSON");
    if (!root.is_object())
        return invalid("the file does not hold an object");
    try {
        std::string name;
        if (auto it = root.find("name"); it != root.end()) {
            if (!it->is_string())
                return invalid("the model's name is not a text");
            name = it->get<std::string>();
        }
        auto list = root.find("entities");
        if (list == root.end() || !list->is_array() || list->empty())
            return invalid("the model has no entities");
        Entities entities;
        std::set<std::string> seen;
        for (const auto& e : *list) {
            auto entity = entityFrom(e);
            if (!seen.insert(lowered(entity->name())).second)
                return invalid("the model declares " + entity->name() + " twice");
            entities.push_back(std::move(entity));
        }
        return std::shared_ptr<const ManagedObjectModel>(
            std::make_shared<ManagedObjectModel>(std::move(name), std::move(entities)));
    } catch (const std::exception& e) {
        return invalid(e.what());
    }
}

ManagedObjectModel::ManagedObjectModel(std::string name, Entities entities)
    : m_name(std::move(name)), m_entities(std::move(entities))
{
}

std::shared_ptr<const EntityDescription> ManagedObjectModel::entityNamed(std::string_view name) const
{
    for (const auto& entity : m_entities)
        if (entity->name() == name)
            return entity;
    return nullptr;
}

std::string ManagedObjectModel::versionDescription() const
{
    std::vector<std::string> parts;
    for (const auto& entity : m_entities) {
        std::vector<std::string> attributes;
        for (const auto& a : entity->attributes())
            attributes.push_back(a.name() + ":" + std::string(AttributeDescription::typeName(a.attributeType())));
        std::sort(attributes.begin(), attributes.end());
        std::string part = entity->name() + "(";
        for (std::size_t i = 0; i < attributes.size(); ++i)
            part += (i ? "," : "") + attributes[i];
        parts.push_back(part + ")");
    }
    std::sort(parts.begin(), parts.end());
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? ";" : "") + parts[i];
    return text;
}

} // namespace platform
