#pragma once

#include "app/DecodeResult.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rates service's reply: the latest rates of every currency against the
// US dollar. All nine members are required; only the rates are used, the rest
// is kept so the cached reply is the reply as it came.
struct LatestCurrency {
    // One key per field, in declaration order; the snake_case texts are the
    // keys themselves.
    enum class CodingKeys {
        result,
        documentation,
        termsOfUse,
        timeLastUpdateUnix,
        timeLastUpdateUTC,
        timeNextUpdateUnix,
        timeNextUpdateUTC,
        baseCode,
        conversionRates,
    };
    static constexpr std::size_t codingKeyCount = 9;

    static const std::array<CodingKeys, codingKeyCount>& allCodingKeys();
    static std::string_view stringValue(CodingKeys key);
    // The key whose text is exactly `text`, or nothing.
    static std::optional<CodingKeys> codingKey(std::string_view text);

    // Decodes a reply body. A body that is not a JSON object, a missing
    // member, or a member of the wrong type fails; other members are ignored.
    // The time stamps must be whole numbers in the signed 64-bit range and the
    // rates finite numbers.
    static DecodeResult<LatestCurrency> decode(std::string_view jsonText);

    // The cached form: a binary property list whose top level is a dictionary
    // with the nine keys, the time stamps as integers and the rates as a
    // dictionary of reals. Nothing when a text holds a NUL character, which a
    // property-list string cannot carry.
    std::optional<std::vector<std::uint8_t>> encodePropertyList() const;
    // Reads the cached form back under the same rules as the JSON decoding; a
    // rate may also be stored as an integer. Only the binary form is read, and
    // a blob with a NUL character in any text is refused.
    static DecodeResult<LatestCurrency> decodePropertyList(const std::vector<std::uint8_t>& data);

    // One line for the console, every member included.
    std::string description() const;

    bool operator==(const LatestCurrency& other) const = default;

    std::string result;
    std::string documentation;
    std::string termsOfUse;
    std::int64_t timeLastUpdateUnix = 0;
    std::string timeLastUpdateUTC;
    std::int64_t timeNextUpdateUnix = 0;
    std::string timeNextUpdateUTC;
    std::string baseCode;
    std::map<std::string, double> conversionRates;
};
