#pragma once

#include <string>
#include <utility>

namespace platform {

// Why a request gave no value. The description is for the console and holds
// no secret of the request.
class HttpError {
public:
    enum class Kind {
        invalidRequest,     // the URL is not a service address, or a header is malformed; nothing was sent
        noResponse,         // no reply: no connection, a failed TLS handshake or certificate, a reset
        timedOut,           // the reply did not complete within the client's time-out
        unacceptableStatus, // a status outside 200-299
        bodyTooLarge,       // the body passed the client's size limit
        nestedTooDeep,      // the body nests deeper than the client's bound
        decodingFailed,     // the body did not decode into the expected value
    };

    HttpError(Kind kind, std::string description) : m_kind(kind), m_description(std::move(description)) {}

    Kind kind() const { return m_kind; }
    const std::string& description() const { return m_description; }

private:
    Kind m_kind;
    std::string m_description;
};

} // namespace platform
