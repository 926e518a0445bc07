/*
 * Implements AttributeValue's typed accessors, each a get_if on the variant that yields nothing
 * for any other kind, and the readable form that store error details carry.
 */
#include "platform/core/store/AttributeValue.h"

#include <sstream>

namespace platform {

std::optional<std::int64_t> AttributeValue::integer() const
{
    if (const auto* v = std::get_if<std::int64_t>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<double> AttributeValue::number() const
{
    if (const auto* v = std::get_if<double>(&m_value))
        return *v;
    return std::nullopt;
}

std::optional<bool> AttributeValue::boolean() const
{
    if (const auto* v = std::get_if<bool>(&m_value))
        return *v;
    return std::nullopt;
}

std::string AttributeValue::description() const
{
    if (isNull())
        return "nil";
    if (const auto* v = std::get_if<std::int64_t>(&m_value))
        return std::to_string(*v);
    if (const auto* v = std::get_if<bool>(&m_value))
        return *v ? "true" : "false";
    // The stream uses default precision, so 1.5 prints as 1.5 while 0.1 + 0.2 prints as 0.3.
    if (const auto* v = std::get_if<double>(&m_value)) {
        std::ostringstream out;
        out << *v;
        return out.str();
    }
    return "\"" + std::get<std::string>(m_value) + "\"";
}

} // namespace platform
