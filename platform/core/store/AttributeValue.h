#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One attribute's value as records hold it: no value, an integer, a floating
// number, a truth value or a text. The constructors pick the kind from the C++
// type so that a literal such as 0 or "text" never lands in the wrong kind.
class AttributeValue {
public:
    AttributeValue() = default;
    AttributeValue(std::nullopt_t) {}
    AttributeValue(bool value) : m_value(value) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) AttributeValue(Integer value) : m_value(static_cast<std::int64_t>(value)) {}
    AttributeValue(double value) : m_value(value) {}
    AttributeValue(std::string value) : m_value(std::move(value)) {}
    AttributeValue(std::string_view value) : m_value(std::string(value)) {}
    AttributeValue(const char* value) : m_value(std::string(value)) {}
    AttributeValue(std::optional<std::string> value)
    {
        if (value)
            m_value = std::move(*value);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool isDouble() const { return std::holds_alternative<double>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isString() const { return std::holds_alternative<std::string>(m_value); }

    // Each accessor answers nothing when the value is of another kind.
    std::optional<std::int64_t> integer() const;
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const std::string* string() const { return std::get_if<std::string>(&m_value); }

    // A short readable form for diagnostics: nil, 42, 1.5, true, "text".
    std::string description() const;

    bool operator==(const AttributeValue& other) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, bool, std::string> m_value;
};

} // namespace platform
