/*
 * Decodes the card lookup reply into a BinNumber. Text is parsed by JsonReader and judged with
 * exact numbers; a document parsed elsewhere is judged by its doubles. A MemberReader then reads
 * each of the 22 members in declaration order, treats missing and null alike, and keeps the first
 * type error, which fails the whole reply. Any exception thrown during decoding also becomes a
 * failure. The key names live in one table indexed by the enum's value.
 */
#include "app/BinNumber.h"

#include "app/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>
#include <limits>

namespace {

using json = nlohmann::json;
using CodingKeys = BinNumber::CodingKeys;

// Indexed by the enum's numeric value, so the order here must match the order of CodingKeys.
constexpr std::array<std::string_view, BinNumber::codingKeyCount> keyTexts = {
    "api-error",        "api-error-msg",  "card-number",  "card-brand",    "card-category",
    "card-type",        "country",        "country-code", "country-code3", "currency-code",
    "ip-blocklisted",   "ip-blocklists",  "ip-city",      "ip-country",    "ip-country-code",
    "ip-country-code3", "ip-matches-bin", "ip-region",    "issuer",        "issuer-phone",
    "issuer-website",   "valid",
};

// Names a value's kind for error messages; every number kind, whether signed, unsigned or
// floating, falls to the default.
std::string describe(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a Boolean value";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    case json::value_t::binary:
        return "binary data";
    default:
        return "a number";
    }
}

// Where the fractional numbers of a document came from decides how far their
// value can be trusted.
enum class Numbers {
    // From JsonReader: every whole number in range is already an integer.
    exact,
    // From elsewhere: judge the double that the parser kept.
    doubles,
};

// Reads the members of one reply object in key order. The first failure is
// kept and every later read answers nothing, so the reply fails as a whole.
class MemberReader {
public:
    MemberReader(const json& object, Numbers numbers) : m_object(object), m_numbers(numbers) {}

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    std::optional<std::int64_t> integer(CodingKeys key)
    {
        const json* value = member(key);
        if (!value)
            return std::nullopt;
        // nlohmann reports unsigned values as integers too, so they are excluded here and
        // range-checked below: 9223372036854775808 arrives unsigned and does not fit.
        if (value->is_number_integer() && !value->is_number_unsigned())
            return value->get<std::int64_t>();
        if (value->is_number_unsigned()) {
            const auto unsignedValue = value->get<std::uint64_t>();
            if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(unsignedValue);
            return doesNotFit(key, *value);
        }
        if (value->is_number_float()) {
            const double number = value->get<double>();
            // 2^63 is exact as a double; the range is [-2^63, 2^63).
            constexpr double limit = 9223372036854775808.0;
            // Only a finite whole double inside the range may be cast, since casting anything else
            // to an integer is undefined: 3.0 gives 3, while 3.5 or 1e19 fail. In exact mode every
            // double fails.
            if (m_numbers == Numbers::doubles && std::isfinite(number) && std::trunc(number) == number &&
                number >= -limit && number < limit)
                return static_cast<std::int64_t>(number);
            return doesNotFit(key, *value);
        }
        return mismatch(key, "a 64-bit integer", *value);
    }

    // Numbers are not turned into text: a number here fails the reply.
    std::optional<std::string> string(CodingKeys key)
    {
        const json* value = member(key);
        if (!value)
            return std::nullopt;
        if (value->is_string())
            return value->get<std::string>();
        return mismatch(key, "a string", *value);
    }

    std::optional<bool> boolean(CodingKeys key)
    {
        const json* value = member(key);
        if (!value)
            return std::nullopt;
        if (value->is_boolean())
            return value->get<bool>();
        return mismatch(key, "a Boolean value", *value);
    }

    std::optional<std::vector<std::string>> strings(CodingKeys key)
    {
        const json* value = member(key);
        if (!value)
            return std::nullopt;
        // An empty array gives an empty list, not an absent field.
        if (!value->is_array())
            return mismatch(key, "an array", *value);
        std::vector<std::string> list;
        list.reserve(value->size());
        // The first non-string element fails the member, and the message names that element's own
        // kind.
        for (const json& element : *value) {
            if (!element.is_string())
                return mismatch(key, "an array of strings", element);
            list.push_back(element.get<std::string>());
        }
        return list;
    }

private:
    // The member's value, or nullptr when it is missing or null (or an earlier
    // member already failed).
    const json* member(CodingKeys key) const
    {
        // Once a read has failed, every later field stays absent; the record is thrown away
        // anyway.
        if (failed())
            return nullptr;
        const auto found = m_object.find(std::string(BinNumber::stringValue(key)));
        if (found == m_object.end() || found->is_null())
            return nullptr;
        return &*found;
    }

    // Returning nullopt_t lets each reader return it as its own optional type. It runs only after
    // member() has found a value, so the first error is never overwritten.
    std::nullopt_t mismatch(CodingKeys key, const char* expected, const json& found)
    {
        m_error = "Type mismatch for key \"" + std::string(BinNumber::stringValue(key)) + "\": expected " + expected +
                  " but found " + describe(found) + " instead.";
        return std::nullopt;
    }

    std::nullopt_t doesNotFit(CodingKeys key, const json& found)
    {
        m_error = "Data corrupted for key \"" + std::string(BinNumber::stringValue(key)) + "\": the number " +
                  found.dump() + " is not a whole number that fits in 64 bits.";
        return std::nullopt;
    }

    // Held by reference: the reader must not outlive the document, which decodeObject keeps alive
    // around its local reader.
    const json& m_object;
    Numbers m_numbers;
    std::string m_error;
};

DecodeResult<BinNumber> decodeObject(const json& value, Numbers numbers)
{
    // A top-level array or scalar fails before any member is read.
    if (!value.is_object()) {
        return DecodeResult<BinNumber>::failure("Type mismatch: expected an object but found " + describe(value) +
                                                " instead.");
    }
    MemberReader reader(value, numbers);
    BinNumber record;
    // The reads follow declaration order, so the error reported is the first bad member in that
    // order, not in the document's.
    record.apiError = reader.integer(CodingKeys::apiError);
    record.apierrormsg = reader.string(CodingKeys::apierrormsg);
    record.cardnumber = reader.string(CodingKeys::cardnumber);
    record.cardbrand = reader.string(CodingKeys::cardbrand);
    record.cardcategory = reader.string(CodingKeys::cardcategory);
    record.cardtype = reader.string(CodingKeys::cardtype);
    record.country = reader.string(CodingKeys::country);
    record.countrycode = reader.string(CodingKeys::countrycode);
    record.countrycode3 = reader.string(CodingKeys::countrycode3);
    record.currencycode = reader.string(CodingKeys::currencycode);
    record.ipblocklisted = reader.boolean(CodingKeys::ipblocklisted);
    record.ipblocklists = reader.strings(CodingKeys::ipblocklists);
    record.ipcity = reader.string(CodingKeys::ipcity);
    record.ipcountry = reader.string(CodingKeys::ipcountry);
    record.ipcountrycode = reader.string(CodingKeys::ipcountrycode);
    record.ipcountrycode3 = reader.string(CodingKeys::ipcountrycode3);
    record.ipmatchesbin = reader.boolean(CodingKeys::ipmatchesbin);
    record.ipregion = reader.string(CodingKeys::ipregion);
    record.issuer = reader.string(CodingKeys::issuer);
    record.issuerphone = reader.string(CodingKeys::issuerphone);
    record.issuerwebsite = reader.string(CodingKeys::issuerwebsite);
    record.valid = reader.boolean(CodingKeys::valid);
    if (reader.failed())
        return DecodeResult<BinNumber>::failure(reader.error());
    return DecodeResult<BinNumber>::success(std::move(record));
}

// Decoding reports every failure as a result; only running out of memory could
// still throw, and that too becomes a failed decoding.
DecodeResult<BinNumber> decodeGuarded(const json& value, Numbers numbers)
{
    // std::exception covers std::bad_alloc, whose message becomes the failure text.
    try {
        return decodeObject(value, numbers);
    } catch (const std::exception& exception) {
        return DecodeResult<BinNumber>::failure(exception.what());
    }
}

} // namespace

const std::array<BinNumber::CodingKeys, BinNumber::codingKeyCount>& BinNumber::allCodingKeys()
{
    // Built once, on the first call, by casting 0 to 21 to keys; this relies on the enum values
    // running densely from zero.
    static const auto keys = [] {
        std::array<CodingKeys, codingKeyCount> all{};
        for (std::size_t i = 0; i < codingKeyCount; ++i)
            all[i] = static_cast<CodingKeys>(i);
        return all;
    }();
    return keys;
}

std::string_view BinNumber::stringValue(CodingKeys key)
{
    // at() throws std::out_of_range for a value outside the table rather than reading past it.
    return keyTexts.at(static_cast<std::size_t>(key));
}

// A linear, case-sensitive match over the 22 texts, so "Valid" finds nothing.
std::optional<BinNumber::CodingKeys> BinNumber::codingKey(std::string_view text)
{
    for (std::size_t i = 0; i < codingKeyCount; ++i) {
        if (keyTexts[i] == text)
            return static_cast<CodingKeys>(i);
    }
    return std::nullopt;
}

std::optional<int> BinNumber::intValue(CodingKeys /*key*/)
{
    return std::nullopt;
}

DecodeResult<BinNumber> BinNumber::decode(std::string_view jsonText)
{
    auto document = JsonReader::parse(jsonText);
    // A parse failure passes JsonReader's message through unchanged.
    if (!document)
        return DecodeResult<BinNumber>::failure(document.error());
    return decodeGuarded(document.value(), Numbers::exact);
}

// Numbers here may have been rounded by another parser, so whole doubles are accepted.
DecodeResult<BinNumber> BinNumber::decode(const nlohmann::json& value)
{
    return decodeGuarded(value, Numbers::doubles);
}
