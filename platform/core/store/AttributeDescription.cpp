/*
 * Implements the attribute declaration's value check and the two-way mapping between attribute
 * types and their lowercase names. accepts is the kind and range test that record setters and
 * fetch predicates pass a value through before it reaches a record. Both name lookups scan one
 * shared table, so a name and its type stay paired in both directions.
 */
#include "platform/core/store/AttributeDescription.h"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

namespace {
// Each type appears once, so typeName and typeNamed undo each other for every listed type; a type
// left out of this table prints as "unknown" and cannot be found by name.
constexpr std::array<std::pair<AttributeType, std::string_view>, 6> kTypeNames{{
    {AttributeType::Integer16, "integer16"},
    {AttributeType::Integer32, "integer32"},
    {AttributeType::Integer64, "integer64"},
    {AttributeType::Double, "double"},
    {AttributeType::Boolean, "boolean"},
    {AttributeType::String, "string"},
}};

// For int16_t, 32767 and -32768 fit while 32768 does not.
template <typename T> bool fits(std::int64_t value)
{
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}
} // namespace

AttributeDescription::AttributeDescription(std::string name, AttributeType type, bool isOptional,
                                           AttributeValue defaultValue, bool isIndexed)
    : m_name(std::move(name)), m_type(type), m_isOptional(isOptional), m_defaultValue(std::move(defaultValue)),
      m_isIndexed(isIndexed)
{
}

bool AttributeDescription::accepts(const AttributeValue& value) const
{
    // An empty value passes for every type; whether the attribute may stay empty is checked when
    // the context saves, not here.
    if (value.isNull())
        return true;
    switch (m_type) {
    case AttributeType::Integer16:
        return value.isInteger() && fits<std::int16_t>(*value.integer());
    case AttributeType::Integer32:
        return value.isInteger() && fits<std::int32_t>(*value.integer());
    case AttributeType::Integer64:
        // No range test is needed, as AttributeValue keeps every integer as int64_t.
        return value.isInteger();
    case AttributeType::Double:
        // An integer value such as 1 is refused here; a Double attribute needs 1.0.
        return value.isDouble();
    case AttributeType::Boolean:
        return value.isBool();
    case AttributeType::String:
        return value.isString();
    }
    return false;
}

std::string_view AttributeDescription::typeName(AttributeType type)
{
    for (const auto& [t, name] : kTypeNames)
        if (t == type)
            return name;
    return "unknown";
}

std::optional<AttributeType> AttributeDescription::typeNamed(std::string_view name)
{
    for (const auto& [t, n] : kTypeNames)
        if (n == name)
            return t;
    return std::nullopt;
}

} // namespace platform
