#include "converters/RatesRequest.h"

#include "platform/core/Configuration.h"
#include "platform/core/Console.h"

#include <algorithm>

namespace {

bool isRatesKeyForm(std::string_view key)
{
    return key.size() == 24 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::optional<RatesRequest> RatesRequest::latest(std::string_view ratesHost, std::string_view ratesKey)
{
    // The key becomes a path segment: anything but its documented form could
    // change the path, so it is refused rather than escaped.
    if (!isRatesKeyForm(ratesKey)) {
        platform::Console::log("Rates key is not 24 lowercase hexadecimal characters; no rates request sent");
        return std::nullopt;
    }
    std::string host(ratesHost);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    const std::string tail = "/latest/USD";
    if (host.find_first_of("?#") != std::string::npos ||
        !platform::Configuration::isAllowedServiceUrl(host + "/v6/x" + tail)) {
        platform::Console::log("Rates host \"" + host + "\" is neither HTTPS nor this machine; no rates request sent");
        return std::nullopt;
    }
    RatesRequest request;
    request.method = "GET";
    request.url = host + "/v6/" + std::string(ratesKey) + tail;
    request.redactedUrl = host + "/v6/" + std::string(redactedKey) + tail;
    return request;
}
