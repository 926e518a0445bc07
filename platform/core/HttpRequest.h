#pragma once

#include <map>
#include <set>
#include <string>

namespace platform {

// A GET of a web service. The parameters are form-encoded into the query in
// the order of their names; the URL itself carries no query.
struct HttpRequest {
    // A service address (see ServiceUrl): HTTPS, or plain HTTP to a loopback address.
    std::string url;
    std::map<std::string, std::string> parameters;
    std::map<std::string, std::string> headers;
    // Parameters and headers whose values are secrets: no diagnostic of the
    // client shows them, in any spelling the request used.
    std::set<std::string> maskedNames;
};

} // namespace platform
