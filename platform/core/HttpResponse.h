#pragma once

#include <map>
#include <string>

namespace platform {

// The head of a reply that came from the server.
struct HttpResponse {
    int statusCode = 0;
    // Header names in lower case.
    std::map<std::string, std::string> headers;

    bool isSuccessful() const { return statusCode >= 200 && statusCode <= 299; }
};

} // namespace platform
