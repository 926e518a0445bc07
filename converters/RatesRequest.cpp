#include "converters/RatesRequest.h"

#include "platform/core/Console.h"
#include "platform/core/HttpClient.h"
#include "platform/core/ServiceUrl.h"

std::optional<RatesRequest> RatesRequest::latest(std::string_view ratesHost, std::string_view ratesKey)
{
    // The key becomes one path segment: it is percent-encoded so that no
    // character of it can change the path, and a key that is empty or a dot
    // segment (which a URL resolves away) forms no request.
    if (ratesKey.empty() || ratesKey == "." || ratesKey == "..") {
        platform::Console::log("Rates key is missing or not a path segment; no rates request sent");
        return std::nullopt;
    }
    const std::string keySegment = platform::HttpClient::percentEncode(ratesKey);
    std::string host(ratesHost);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    const std::string tail = "/latest/USD";
    if (host.find_first_of("?#") != std::string::npos || !platform::ServiceUrl::isAllowed(host + "/v6/x" + tail)) {
        platform::Console::log("Rates host \"" + host + "\" is neither HTTPS nor this machine; no rates request sent");
        return std::nullopt;
    }
    RatesRequest request;
    request.method = "GET";
    request.url = host + "/v6/" + keySegment + tail;
    request.redactedUrl = host + "/v6/" + std::string(redactedKey) + tail;
    return request;
}
