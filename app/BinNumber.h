#pragma once

#include "app/DecodeResult.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The card lookup service's reply for one bank identification number, as the
// system holds it. Every field may be absent: the service leaves out what it
// does not know.
struct BinNumber {
    // One key per field, in declaration order. Each key is known by its text
    // alone; the keys have no integer form.
    enum class CodingKeys {
        apiError,
        apierrormsg,
        cardnumber,
        cardbrand,
        cardcategory,
        cardtype,
        country,
        countrycode,
        countrycode3,
        currencycode,
        ipblocklisted,
        ipblocklists,
        ipcity,
        ipcountry,
        ipcountrycode,
        ipcountrycode3,
        ipmatchesbin,
        ipregion,
        issuer,
        issuerphone,
        issuerwebsite,
        valid,
    };
    static constexpr std::size_t codingKeyCount = 22;

    // Every key, in the order the fields are declared and decoded.
    static const std::array<CodingKeys, codingKeyCount>& allCodingKeys();
    // The JSON member name of the key.
    static std::string_view stringValue(CodingKeys key);
    // The key whose text is exactly `text`, or nothing.
    static std::optional<CodingKeys> codingKey(std::string_view text);
    // Always nothing.
    static std::optional<int> intValue(CodingKeys key);

    // Decodes a reply body. A body that is not JSON, a value that is not an
    // object, or one member of the wrong type fails the whole reply.
    static DecodeResult<BinNumber> decode(std::string_view jsonText);
    // A text converts both to a view and to a JSON document: these say which.
    static DecodeResult<BinNumber> decode(const std::string& jsonText) { return decode(std::string_view(jsonText)); }
    static DecodeResult<BinNumber> decode(const char* jsonText) { return decode(std::string_view(jsonText)); }
    // The same rules on a document parsed elsewhere. Such a document holds
    // numbers with a fraction or exponent as doubles only, so those are judged
    // by their double value.
    static DecodeResult<BinNumber> decode(const nlohmann::json& value);

    bool operator==(const BinNumber& other) const = default;

    std::optional<std::int64_t> apiError{};
    std::optional<std::string> apierrormsg{};
    std::optional<std::string> cardnumber{};
    std::optional<std::string> cardbrand{};
    std::optional<std::string> cardcategory{};
    std::optional<std::string> cardtype{};
    std::optional<std::string> country{};
    std::optional<std::string> countrycode{};
    std::optional<std::string> countrycode3{};
    std::optional<std::string> currencycode{};
    std::optional<bool> ipblocklisted{};
    std::optional<std::vector<std::string>> ipblocklists{};
    std::optional<std::string> ipcity{};
    std::optional<std::string> ipcountry{};
    std::optional<std::string> ipcountrycode{};
    std::optional<std::string> ipcountrycode3{};
    std::optional<bool> ipmatchesbin{};
    std::optional<std::string> ipregion{};
    std::optional<std::string> issuer{};
    std::optional<std::string> issuerphone{};
    std::optional<std::string> issuerwebsite{};
    std::optional<bool> valid{};
};
