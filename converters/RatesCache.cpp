/*
 * Reads and writes the two defaults entries of the rates cache: the reply as an encoded blob and
 * the moment it arrived as a real. Saving always writes through with synchronize. Loading turns a
 * missing or undecodable blob into nothing, so callers see only a reply or its absence.
 */
#include "converters/RatesCache.h"

#include "platform/core/Console.h"

#include <cmath>
#include <string>

double RatesCache::lastRatesDate() const
{
    const auto value = m_defaults.numberForKey(lastDateKey);
    // A NaN or infinite stored value reads as 0, the same as an absent entry, so the age computed
    // from it is large.
    return value && std::isfinite(*value) ? *value : 0.0;
}

void RatesCache::setLastRatesDate(double secondsSince1970)
{
    m_defaults.setDouble(lastDateKey, secondsSince1970);
}

void RatesCache::saveRatesCache(const std::optional<LatestCurrency>& reply)
{
    const auto data = reply ? reply->encodePropertyList() : std::nullopt;
    if (data) {
        m_defaults.setData(currencyExchangeKey, *data);
    } else {
        if (reply)
            platform::Console::log("Rates reply could not be encoded for the cache; cache cleared");
        m_defaults.removeObject(currencyExchangeKey);
    }
    m_defaults.synchronize();
}

std::optional<LatestCurrency> RatesCache::loadRatesCache() const
{
    const auto data = m_defaults.dataForKey(currencyExchangeKey);
    if (!data)
        return std::nullopt;
    auto decoded = LatestCurrency::decodePropertyList(*data);
    if (!decoded) {
        platform::Console::log("Cached rates could not be decoded (" + decoded.error() + "); treated as no cache");
        return std::nullopt;
    }
    return std::move(decoded).value();
}
