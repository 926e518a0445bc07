#include "app/JsonReader.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// The exact value of a JSON number text when it is a whole number that fits
// in 64 signed bits; nothing when it has a fractional part or lies outside.
std::optional<std::int64_t> exactInt64(const std::string& text)
{
    std::size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;
    std::string digits;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        digits += text[pos++];
    long long exponent = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            digits += text[pos++];
            --exponent;
        }
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negativeExponent = text[pos++] == '-';
        long long written = 0;
        // Saturates: anything past a million is far outside 64 bits either way,
        // yet still large enough to swamp any count of fraction digits.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (written < 1'000'000'000)
                written = written * 10 + (text[pos] - '0');
            ++pos;
        }
        exponent += negativeExponent ? -written : written;
    }

    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    digits.erase(0, first);
    const auto last = digits.find_last_not_of('0');
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits.erase(last + 1);

    if (exponent < 0)
        return std::nullopt;
    if (static_cast<long long>(digits.size()) + exponent > 19)
        return std::nullopt;
    digits.append(static_cast<std::size_t>(exponent), '0');

    std::uint64_t magnitude = 0;
    for (char c : digits)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    constexpr std::uint64_t maxPositive = 9223372036854775807ULL;
    if (negative) {
        if (magnitude > maxPositive + 1)
            return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > maxPositive)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// Builds the document from parser events, as the library's own builder does,
// but with the number rule above.
class DocumentBuilder {
public:
    explicit DocumentBuilder(std::size_t maximumDepth) : m_maximumDepth(maximumDepth) {}

    json root;
    std::string error;

    bool null() { return add(json(nullptr)); }
    bool boolean(bool value) { return add(json(value)); }
    bool number_integer(json::number_integer_t value) { return add(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return add(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t& text)
    {
        if (auto exact = exactInt64(text))
            return add(json(*exact));
        return add(json(value));
    }
    bool string(json::string_t& value) { return add(json(std::move(value))); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return open(json::object()); }
    bool key(json::string_t& value)
    {
        m_key = std::move(value);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*elements*/) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& exception)
    {
        // The library's own text quotes the bytes near the error.
        const std::string kind = exception.id == 406 ? "a number out of range" : "a syntax error";
        error = kind + " at byte " + std::to_string(position);
        return false;
    }

private:
    json* place(json value)
    {
        if (m_open.empty()) {
            root = std::move(value);
            return &root;
        }
        json& container = *m_open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        json& slot = container[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool add(json value)
    {
        place(std::move(value));
        return true;
    }
    bool open(json container)
    {
        if (m_open.size() >= m_maximumDepth) {
            error = "nesting deeper than " + std::to_string(m_maximumDepth) + " levels";
            return false;
        }
        m_open.push_back(place(std::move(container)));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    // Containers still open, innermost last. A pointer stays valid because
    // nothing is added to a container while one of its children is open.
    std::vector<json*> m_open;
    std::string m_key;
    std::size_t m_maximumDepth;
};

} // namespace

DecodeResult<nlohmann::json> JsonReader::parse(std::string_view text, std::size_t maximumDepth)
{
    DocumentBuilder builder(maximumDepth);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception&) {
        // Only running out of memory is left to throw here.
        builder.error = "too large to read";
    }
    if (!parsed) {
        return DecodeResult<nlohmann::json>::failure("The given data was not valid JSON: " + builder.error + ".");
    }
    return DecodeResult<nlohmann::json>::success(std::move(builder.root));
}
