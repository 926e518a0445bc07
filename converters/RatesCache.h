#pragma once

#include "converters/LatestCurrency.h"

#include "platform/core/UserDefaults.h"

#include <optional>
#include <string_view>

// The last rates reply and the moment it arrived, kept in the user defaults
// so the converter can work at once on its next start.
class RatesCache {
public:
    // The reply as a binary property list (a data blob).
    static constexpr std::string_view currencyExchangeKey = "currencyExchange";
    // When the reply was handled on this device, seconds since 1970 (a real).
    static constexpr std::string_view lastDateKey = "lastDate";

    explicit RatesCache(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    // The stored moment; 0 when it is absent, not a number, or not finite (so
    // the rules fetch rather than trust a moment that never comes).
    double lastRatesDate() const;
    void setLastRatesDate(double secondsSince1970);

    // Stores the reply's cached form and writes the defaults through. A reply
    // that cannot be encoded (or none) removes the earlier one, so the next
    // start finds no cache and fetches.
    void saveRatesCache(const std::optional<LatestCurrency>& reply);
    // The stored reply; nothing when absent, not a data blob, or a blob that
    // does not decode (a console line says so).
    std::optional<LatestCurrency> loadRatesCache() const;

private:
    platform::UserDefaults& m_defaults;
};
