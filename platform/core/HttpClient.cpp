/*
 * Checks and prepares a GET before a subclass moves the bytes, then judges what came back. send
 * refuses a bad URL or header with invalidRequest without calling startTransfer. Otherwise it
 * builds the Transfer with the encoded query. When the transfer finishes, it classifies the result
 * in a fixed order: status, transfer failure, missing reply, size, nesting. Every description
 * passes through masked, using the secrets gathered from the request's maskedNames.
 */
#include "platform/core/HttpClient.h"

#include "platform/core/ServiceUrl.h"

#include <algorithm>

namespace platform {

namespace {

// Every occurrence of a secret becomes this fixed text, whose length tells nothing about the
// secret's.
constexpr std::string_view kMask = "*****";

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A header name is an HTTP token; a value holds no line break or NUL, which
// would let it start a header of its own.
bool isValidHeader(const std::string& name, const std::string& value)
{
    // Token characters are letters, digits and the symbols -._~!#$%&'*+^`|, so space, colon and
    // control bytes make a name invalid.
    const auto isTokenChar = [](unsigned char c) {
        return isUnreserved(c) ||
               (c > 0x20 && c < 0x7F &&
                std::string_view("!#$%&'*+^`|").find(static_cast<char>(c)) != std::string_view::npos);
    };
    // The three-character view is needed so that NUL is in the search set; a plain literal would
    // end before it.
    return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar) &&
           value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

} // namespace

std::string HttpClient::percentEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else {
            // Any other byte becomes %XX in upper-case hex: a space (0x20) gives %20, and the
            // UTF-8 byte 0xC3 gives %C3.
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string HttpClient::formEncode(const std::map<std::string, std::string>& parameters)
{
    std::string query;
    // std::map iterates in name order, so the same parameters always give the same query; an empty
    // map gives an empty string.
    for (const auto& [name, value] : parameters) {
        if (!query.empty())
            query += '&';
        query += percentEncode(name) + '=' + percentEncode(value);
    }
    return query;
}

int HttpClient::nestingDepth(std::string_view json, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Brackets inside strings are ignored; a backslash skips the next character, so an escaped
        // quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 32 this returns 33 at the 33rd nested opener, without scanning the rest
            // of a large body.
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::vector<std::string> HttpClient::secretsOf(const HttpRequest& request)
{
    std::vector<std::string> secrets;
    // Each secret is recorded raw, percent-encoded, and with %20 turned into '+', the spellings it
    // may take in a URL or form query. For example, "a b" gives "a b", "a%20b" and "a+b". Empty
    // values are skipped, since an empty string would match everywhere.
    const auto add = [&](const std::string& value) {
        if (value.empty())
            return;
        secrets.push_back(value);
        std::string encoded = percentEncode(value);
        secrets.push_back(encoded);
        for (std::size_t at = encoded.find("%20"); at != std::string::npos; at = encoded.find("%20", at))
            encoded.replace(at, 3, "+");
        secrets.push_back(std::move(encoded));
    };
    for (const auto& name : request.maskedNames) {
        if (auto it = request.parameters.find(name); it != request.parameters.end())
            add(it->second);
        if (auto it = request.headers.find(name); it != request.headers.end())
            add(it->second);
    }
    // Longest first, so that a secret inside another is not left half shown.
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    secrets.erase(std::unique(secrets.begin(), secrets.end()), secrets.end());
    return secrets;
}

std::string HttpClient::masked(std::string text, const std::vector<std::string>& secrets)
{
    for (const auto& secret : secrets) {
        // Searching resumes after the inserted mask, so the mask itself is never matched again.
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
            text.replace(at, secret.size(), kMask);
    }
    return text;
}

void HttpClient::send(const HttpRequest& request, std::function<void(Checked)> done)
{
    // Secrets are gathered before any check, so even refusal texts that quote the URL are masked.
    auto secrets = secretsOf(request);
    const auto refuse = [&](std::string description) {
        done(Checked{std::nullopt,
                     {},
                     HttpError(HttpError::Kind::invalidRequest, masked(std::move(description), secrets)),
                     secrets});
    };

    const auto url = ServiceUrl::parse(request.url);
    // A refusal calls done straight away, and nothing is sent.
    if (!url) {
        refuse("The URL \"" + request.url +
               "\" is not a service address: HTTPS is required, plain HTTP only to a loopback address, with no "
               "user, query or fragment.");
        return;
    }
    for (const auto& [name, value] : request.headers) {
        if (!isValidHeader(name, value)) {
            refuse("The header \"" + name + "\" is not a valid header.");
            return;
        }
    }

    Transfer transfer;
    // The parser's normalised form of the URL is used, and the query is appended here.
    transfer.url = url->toString();
    if (!request.parameters.empty())
        transfer.url += '?' + formEncode(request.parameters);
    transfer.scheme = url->scheme();
    transfer.host = url->host();
    transfer.port = url->port();
    transfer.headers = request.headers;
    transfer.timeout = m_timeout;
    transfer.maximumBodySize = maximumBodySize;

    // done and secrets are moved into the callback, because it runs after send has returned.
    startTransfer(std::move(transfer), [done = std::move(done), secrets = std::move(secrets)](TransferResult result) {
        Checked checked{std::move(result.response), {}, std::nullopt, secrets};
        const auto fail = [&](HttpError::Kind kind, std::string description) {
            checked.failure = HttpError(kind, masked(std::move(description), secrets));
        };
        // A bad status is checked before the transfer failure, so a 404 reports unacceptableStatus
        // and its body is dropped.
        if (checked.response && !checked.response->isSuccessful()) {
            fail(HttpError::Kind::unacceptableStatus,
                 "Response status code was unacceptable: " + std::to_string(checked.response->statusCode) + ".");
        } else if (result.failure) {
            fail(result.failure->kind(), result.failure->description());
        } else if (!checked.response) {
            fail(HttpError::Kind::noResponse, "The server gave no reply.");
        } else if (result.body.size() > maximumBodySize) {
            fail(HttpError::Kind::bodyTooLarge,
                 "The response body is larger than " + std::to_string(maximumBodySize) + " bytes.");
        } else if (nestingDepth(result.body, maximumNesting) > maximumNesting) {
            fail(HttpError::Kind::nestedTooDeep,
                 "The response nests deeper than " + std::to_string(maximumNesting) + " levels.");
        } else {
            // Only a reply that passed every check hands its body on; any failure leaves the body
            // empty.
            checked.body = std::move(result.body);
        }
        done(std::move(checked));
    });
}

} // namespace platform
