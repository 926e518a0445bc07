/*
 * Turns an exchange-rate reply into a LatestCurrency and back: decode reads JSON text,
 * encodePropertyList writes a binary property list, and decodePropertyList reads one. Both
 * decoders walk allCodingKeys in its fixed order, look each key up under its wire name from
 * stringValue and check its type. They return at the first missing or mistyped key with a message
 * naming it, so a reply with several such problems reports only the earliest in that order. Before
 * libplist parses a blob, BinaryPlistStrings scans its raw object table for strings holding NUL.
 * description prints every field.
 */
#include "converters/LatestCurrency.h"

#include <nlohmann/json.hpp>
#include <plist/plist.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using Json = nlohmann::json;

// 2^63: the first double past the signed 64-bit range.
constexpr double kInt64Bound = 9223372036854775808.0;

std::optional<std::int64_t> wholeNumber(double value)
{
    // Only finite whole values in [-2^63, 2^63) pass, so the cast below cannot overflow. Example:
    // 1700000000.0 gives 1700000000, while 1.5, 2^63 and NaN give nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || value < -kInt64Bound || value >= kInt64Bound)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::string keyText(LatestCurrency::CodingKeys key)
{
    return std::string(LatestCurrency::stringValue(key));
}

// The message keeps the wire name, e.g. keyNotFound: no value for "base_code".
DecodeResult<LatestCurrency> keyNotFound(LatestCurrency::CodingKeys key)
{
    return DecodeResult<LatestCurrency>::failure("keyNotFound: no value for \"" + keyText(key) + "\"");
}

// Example: a string under "time_last_update_unix" gives typeMismatch: "time_last_update_unix" is
// not a 64-bit integer.
DecodeResult<LatestCurrency> typeMismatch(LatestCurrency::CodingKeys key, const std::string& expected)
{
    return DecodeResult<LatestCurrency>::failure("typeMismatch: \"" + keyText(key) + "\" is not " + expected);
}

// ---- JSON ----

const Json* member(const Json& object, LatestCurrency::CodingKeys key)
{
    // Looked up by wire name. Null means the key is absent, while a key holding a JSON null is
    // still returned as present.
    auto it = object.find(keyText(key));
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> jsonInteger(const Json& value)
{
    // An unsigned value above 2^63 - 1 does not fit and is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // A float such as 1.7e9 is accepted when it is whole, through wholeNumber.
    if (value.is_number_float())
        return wholeNumber(value.get<double>());
    return std::nullopt;
}

// ---- property list ----

struct PlistFree {
    // Lets a unique_ptr own a plist node, so every return path frees the tree.
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistOwner = std::unique_ptr<void, PlistFree>;

bool holdsNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

std::optional<std::string> plistString(plist_t node)
{
    if (!PLIST_IS_STRING(node))
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // A string node with no text pointer reads as empty text. The explicit length keeps any bytes
    // past a NUL.
    return text ? std::string(text, length) : std::string();
}

std::optional<std::int64_t> plistInteger(plist_t node)
{
    // Only unsigned-integer nodes count, so reals are refused for the timestamps.
    if (!PLIST_IS_UINT(node))
        return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return static_cast<std::int64_t>(value);
}

std::optional<double> plistNumber(plist_t node)
{
    // Rates may be stored as reals or as integers; an integer rate is widened to double.
    if (PLIST_IS_REAL(node)) {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    if (auto integer = plistInteger(node))
        return static_cast<double>(*integer);
    return std::nullopt;
}

void appendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    out += text;
    out += '"';
}

void appendNumber(std::string& out, double value)
{
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back as the same double, e.g.
    // 1 for 1.0 and 0.92 for the double nearest 0.92.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // On failure nothing is appended.
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// libplist stops the process (an assertion) when asked for the text of a
// dictionary key that holds a NUL character, which a damaged or foreign blob
// can carry. So before libplist sees a blob, its object table is walked and
// any string with a NUL (or a table that cannot be walked) refuses the blob.
class BinaryPlistStrings {
public:
    explicit BinaryPlistStrings(const std::vector<std::uint8_t>& data) : m_data(data) {}

    // Returns true only when all of these hold: the blob has the bplist00 header, the trailer's
    // table bounds fit inside the data, and every object offset points into the object area at an
    // object that is not a string or is a string with no NUL.
    bool allFreeOfNul() const
    {
        constexpr std::size_t kHeader = 8;
        constexpr std::size_t kTrailer = 32;
        if (m_data.size() < kHeader + kTrailer || std::memcmp(m_data.data(), "bplist00", kHeader) != 0)
            return false;
        const std::size_t trailer = m_data.size() - kTrailer;
        // In the 32-byte trailer, byte 6 gives the width of each offset-table entry, bytes 8 to 15
        // the object count, and bytes 24 to 31 where the offset table starts.
        const unsigned offsetSize = m_data[trailer + 6];
        const auto objectCount = readBigEndian(trailer + 8, 8);
        const auto tableOffset = readBigEndian(trailer + 24, 8);
        // The count is compared through a division so that a huge count cannot overflow. Example:
        // 100 bytes of table with 2-byte entries allow at most 50 objects.
        if (offsetSize < 1 || offsetSize > 8 || !objectCount || !tableOffset || *tableOffset > trailer ||
            *objectCount > (trailer - *tableOffset) / offsetSize)
            return false;
        for (std::uint64_t i = 0; i < *objectCount; ++i) {
            const auto offset = readBigEndian(static_cast<std::size_t>(*tableOffset + i * offsetSize), offsetSize);
            // Objects must lie between the header and the offset table, and the offset table's
            // start also bounds every string's bytes.
            if (!offset || *offset < kHeader || *offset >= *tableOffset || !stringFreeOfNul(*offset, *tableOffset))
                return false;
        }
        return true;
    }

private:
    std::optional<std::uint64_t> readBigEndian(std::size_t at, std::size_t width) const
    {
        // Written so that at + width never overflows; widths over 8 would not fit in 64 bits.
        if (width > 8 || at > m_data.size() || m_data.size() - at < width)
            return std::nullopt;
        std::uint64_t value = 0;
        // Big-endian: for width 2, the bytes 0x01 0x2C give 300.
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    // True for objects that are not strings.
    bool stringFreeOfNul(std::uint64_t at, std::uint64_t end) const
    {
        const std::uint8_t marker = m_data[static_cast<std::size_t>(at)];
        const unsigned kind = marker >> 4;
        // High nibble 5 marks a string of one byte per character, and 6 a UTF-16 string.
        if (kind != 0x5 && kind != 0x6)
            return true;
        std::uint64_t start = at + 1;
        std::uint64_t count = marker & 0x0F;
        // Low nibble 0xF means the length follows as an integer object, whose marker 0x1N gives a
        // width of 2^N bytes. Example: 0x5F 0x10 0x20 starts a 32-byte string.
        if (count == 0x0F) {
            if (start >= end || (m_data[static_cast<std::size_t>(start)] >> 4) != 0x1)
                return false;
            const std::size_t width = std::size_t{1} << (m_data[static_cast<std::size_t>(start)] & 0x0F);
            const auto length = readBigEndian(static_cast<std::size_t>(start + 1), width);
            if (!length)
                return false;
            count = *length;
            start += 1 + width;
        }
        const std::uint64_t unit = kind == 0x5 ? 1 : 2;
        // A string that would run into the offset table is refused, again using a division to
        // avoid overflow.
        if (start > end || count > (end - start) / unit)
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto* p = m_data.data() + start + i * unit;
            // A UTF-16 unit counts as NUL only when both of its bytes are zero.
            if (p[0] == 0 && (unit == 1 || p[1] == 0))
                return false;
        }
        return true;
    }

    // Only a reference: the data must outlive this object, as it does in decodePropertyList, where
    // both live within one expression.
    const std::vector<std::uint8_t>& m_data;
};

} // namespace

const std::array<LatestCurrency::CodingKeys, LatestCurrency::codingKeyCount>& LatestCurrency::allCodingKeys()
{
    // This order fixes which key a decoder checks, and so reports, first.
    static const std::array<CodingKeys, codingKeyCount> keys = {
        CodingKeys::result,
        CodingKeys::documentation,
        CodingKeys::termsOfUse,
        CodingKeys::timeLastUpdateUnix,
        CodingKeys::timeLastUpdateUTC,
        CodingKeys::timeNextUpdateUnix,
        CodingKeys::timeNextUpdateUTC,
        CodingKeys::baseCode,
        CodingKeys::conversionRates,
    };
    return keys;
}

std::string_view LatestCurrency::stringValue(CodingKeys key)
{
    switch (key) {
    case CodingKeys::result:
        return "result";
    case CodingKeys::documentation:
        return "documentation";
    case CodingKeys::termsOfUse:
        return "terms_of_use";
    case CodingKeys::timeLastUpdateUnix:
        return "time_last_update_unix";
    case CodingKeys::timeLastUpdateUTC:
        return "time_last_update_utc";
    case CodingKeys::timeNextUpdateUnix:
        return "time_next_update_unix";
    case CodingKeys::timeNextUpdateUTC:
        return "time_next_update_utc";
    case CodingKeys::baseCode:
        return "base_code";
    case CodingKeys::conversionRates:
        return "conversion_rates";
    }
    // Reached only for a value outside the enumeration, and gives an empty name.
    return {};
}

std::optional<LatestCurrency::CodingKeys> LatestCurrency::codingKey(std::string_view text)
{
    // A linear search over the nine keys; an unknown name gives nothing.
    for (CodingKeys key : allCodingKeys())
        if (stringValue(key) == text)
            return key;
    return std::nullopt;
}

DecodeResult<LatestCurrency> LatestCurrency::decode(std::string_view jsonText)
{
    // Parsing without exceptions yields a discarded value for malformed text instead of throwing.
    const Json json = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (json.is_discarded())
        return DecodeResult<LatestCurrency>::failure("dataCorrupted: the reply is not valid JSON");
    if (!json.is_object())
        return DecodeResult<LatestCurrency>::failure("typeMismatch: the reply is not a JSON object");

    LatestCurrency reply;
    for (CodingKeys key : allCodingKeys()) {
        const Json* value = member(json, key);
        if (!value)
            return keyNotFound(key);
        switch (key) {
        case CodingKeys::timeLastUpdateUnix:
        case CodingKeys::timeNextUpdateUnix: {
            const auto integer = jsonInteger(*value);
            if (!integer)
                return typeMismatch(key, "a 64-bit integer");
            (key == CodingKeys::timeLastUpdateUnix ? reply.timeLastUpdateUnix : reply.timeNextUpdateUnix) = *integer;
            break;
        }
        case CodingKeys::conversionRates:
            if (!value->is_object())
                return typeMismatch(key, "an object of numbers");
            // A rate that is not a finite number stops decoding, and the message names its code,
            // e.g. "EUR".
            for (const auto& [code, rate] : value->items()) {
                if (!rate.is_number() || !std::isfinite(rate.get<double>()))
                    return typeMismatch(key, "an object of numbers (\"" + code + "\")");
                // Integer rates are read as doubles too.
                reply.conversionRates.emplace(code, rate.get<double>());
            }
            break;
        default: {
            if (!value->is_string())
                return typeMismatch(key, "a string");
            const auto& text = value->get_ref<const std::string&>();
            switch (key) {
            case CodingKeys::result:
                reply.result = text;
                break;
            case CodingKeys::documentation:
                reply.documentation = text;
                break;
            case CodingKeys::termsOfUse:
                reply.termsOfUse = text;
                break;
            case CodingKeys::timeLastUpdateUTC:
                reply.timeLastUpdateUTC = text;
                break;
            case CodingKeys::timeNextUpdateUTC:
                reply.timeNextUpdateUTC = text;
                break;
            default:
                // Only base_code reaches this branch, since every other string key has its own
                // case.
                reply.baseCode = text;
                break;
            }
        }
        }
    }
    return DecodeResult<LatestCurrency>::success(std::move(reply));
}

std::optional<std::vector<std::uint8_t>> LatestCurrency::encodePropertyList() const
{
    // Strings go to libplist as C strings, so an embedded NUL would cut them short. A reply
    // holding one is not encoded at all.
    for (const std::string* text :
         {&result, &documentation, &termsOfUse, &timeLastUpdateUTC, &timeNextUpdateUTC, &baseCode})
        if (holdsNul(*text))
            return std::nullopt;

    // root owns the whole tree from here, including each node set into it, so returns below free
    // everything.
    PlistOwner root(plist_new_dict());
    auto set = [&](CodingKeys key, plist_t value) {
        plist_dict_set_item(static_cast<plist_t>(root.get()), keyText(key).c_str(), value);
    };
    set(CodingKeys::result, plist_new_string(result.c_str()));
    set(CodingKeys::documentation, plist_new_string(documentation.c_str()));
    set(CodingKeys::termsOfUse, plist_new_string(termsOfUse.c_str()));
    set(CodingKeys::timeLastUpdateUnix, plist_new_uint(static_cast<uint64_t>(timeLastUpdateUnix)));
    set(CodingKeys::timeLastUpdateUTC, plist_new_string(timeLastUpdateUTC.c_str()));
    set(CodingKeys::timeNextUpdateUnix, plist_new_uint(static_cast<uint64_t>(timeNextUpdateUnix)));
    set(CodingKeys::timeNextUpdateUTC, plist_new_string(timeNextUpdateUTC.c_str()));
    set(CodingKeys::baseCode, plist_new_string(baseCode.c_str()));
    // The rates dictionary is attached before it is filled, so that a return from inside the loop
    // still frees it through root.
    plist_t rates = plist_new_dict();
    set(CodingKeys::conversionRates, rates);
    for (const auto& [code, rate] : conversionRates) {
        if (holdsNul(code))
            return std::nullopt;
        plist_dict_set_item(rates, code.c_str(), plist_new_real(rate));
    }

    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(static_cast<plist_t>(root.get()), &bytes, &length);
    // A failed write leaves bytes null and gives no data.
    if (!bytes)
        return std::nullopt;
    std::vector<std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes),
                                   reinterpret_cast<const std::uint8_t*>(bytes) + length);
    // The buffer belongs to libplist and is released with its own free call after the copy.
    plist_to_bin_free(bytes);
    return data;
}

DecodeResult<LatestCurrency> LatestCurrency::decodePropertyList(const std::vector<std::uint8_t>& data)
{
    // plist_from_bin takes a 32-bit length, so larger data is refused before the cast below. The
    // NUL scan runs before libplist sees the bytes.
    if (data.size() > std::numeric_limits<uint32_t>::max() || !BinaryPlistStrings(data).allFreeOfNul())
        return DecodeResult<LatestCurrency>::failure("dataCorrupted: the data is not a binary property list");
    plist_t parsed = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(data.data()), static_cast<uint32_t>(data.size()), &parsed);
    // Ownership is taken before any check, so that every return frees the parsed tree.
    PlistOwner root(parsed);
    if (!parsed)
        return DecodeResult<LatestCurrency>::failure("dataCorrupted: the data is not a property list");
    if (!PLIST_IS_DICT(parsed))
        return DecodeResult<LatestCurrency>::failure("typeMismatch: the property list is not a dictionary");

    LatestCurrency reply;
    for (CodingKeys key : allCodingKeys()) {
        // A missing key reads as null and gives keyNotFound.
        plist_t value = plist_dict_get_item(parsed, keyText(key).c_str());
        if (!value)
            return keyNotFound(key);
        switch (key) {
        case CodingKeys::timeLastUpdateUnix:
        case CodingKeys::timeNextUpdateUnix: {
            const auto integer = plistInteger(value);
            if (!integer)
                return typeMismatch(key, "an integer");
            (key == CodingKeys::timeLastUpdateUnix ? reply.timeLastUpdateUnix : reply.timeNextUpdateUnix) = *integer;
            break;
        }
        case CodingKeys::conversionRates: {
            if (!PLIST_IS_DICT(value))
                return typeMismatch(key, "a dictionary of numbers");
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(value, &iter);
            std::optional<std::string> badCode;
            for (;;) {
                char* code = nullptr;
                plist_t rate = nullptr;
                // Each step hands out a copy of the key that this loop must free, and a null value
                // once the dictionary is exhausted.
                plist_dict_next_item(value, iter, &code, &rate);
                if (!rate) {
                    std::free(code);
                    break;
                }
                const auto number = plistNumber(rate);
                if (!number || !std::isfinite(*number)) {
                    // The bad code is kept and the loop left, so the iterator is freed before the
                    // error returns.
                    badCode = code ? code : "";
                    std::free(code);
                    break;
                }
                reply.conversionRates.emplace(code ? code : "", *number);
                std::free(code);
            }
            std::free(iter);
            if (badCode)
                return typeMismatch(key, "a dictionary of numbers (\"" + *badCode + "\")");
            break;
        }
        default: {
            auto text = plistString(value);
            if (!text)
                return typeMismatch(key, "a string");
            switch (key) {
            case CodingKeys::result:
                reply.result = std::move(*text);
                break;
            case CodingKeys::documentation:
                reply.documentation = std::move(*text);
                break;
            case CodingKeys::termsOfUse:
                reply.termsOfUse = std::move(*text);
                break;
            case CodingKeys::timeLastUpdateUTC:
                reply.timeLastUpdateUTC = std::move(*text);
                break;
            case CodingKeys::timeNextUpdateUTC:
                reply.timeNextUpdateUTC = std::move(*text);
                break;
            default:
                reply.baseCode = std::move(*text);
                break;
            }
        }
        }
    }
    return DecodeResult<LatestCurrency>::success(std::move(reply));
}

std::string LatestCurrency::description() const
{
    // Strings are quoted as they are, without escaping, so quotes inside them print unchanged.
    std::string out = "LatestCurrency(result: ";
    appendQuoted(out, result);
    out += ", documentation: ";
    appendQuoted(out, documentation);
    out += ", termsOfUse: ";
    appendQuoted(out, termsOfUse);
    out += ", timeLastUpdateUnix: " + std::to_string(timeLastUpdateUnix) + ", timeLastUpdateUTC: ";
    appendQuoted(out, timeLastUpdateUTC);
    out += ", timeNextUpdateUnix: " + std::to_string(timeNextUpdateUnix) + ", timeNextUpdateUTC: ";
    appendQuoted(out, timeNextUpdateUTC);
    out += ", baseCode: ";
    appendQuoted(out, baseCode);
    out += ", conversionRates: [";
    bool first = true;
    for (const auto& [code, rate] : conversionRates) {
        if (!first)
            out += ", ";
        first = false;
        appendQuoted(out, code);
        out += ": ";
        appendNumber(out, rate);
    }
    // An empty map closes as [:] and a full one as ["EUR": 0.92]. Example: an empty
    // conversionRates ends the text with conversionRates: [:]).
    out += conversionRates.empty() ? ":])" : "])";
    return out;
}
