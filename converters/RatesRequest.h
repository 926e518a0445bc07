#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one request of the rates service: the latest rates against the US
// dollar. The URL carries the rates key as a path segment, so it is never
// written to the console; `redactedUrl` is the form for diagnostics.
struct RatesRequest {
    static constexpr std::string_view redactedKey = "<rates key>";

    // The request on `ratesHost` ("https://host", or "http://" to this
    // machine) with `ratesKey` (24 lowercase hexadecimal characters). Nothing
    // when either does not fit; a console line says which, without the key.
    static std::optional<RatesRequest> latest(std::string_view ratesHost, std::string_view ratesKey);

    std::string method;
    std::string url;
    // The service takes neither query items nor headers of ours.
    std::vector<std::pair<std::string, std::string>> queryItems;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string redactedUrl;
};
