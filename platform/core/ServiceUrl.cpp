/*
 * Checks and takes apart the addresses of web services. parse rejects by character, scheme, query
 * or fragment, user information and path, then splits the authority into host and port, writes
 * IPv6 addresses in their shortest form, lowers names and records whether the host is loopback.
 * Its last rule lets plain http through only for loopback. toString and appendingPath work only
 * from the parsed parts.
 */
#include "platform/core/ServiceUrl.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ASCII only, so the result never depends on the C locale.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// A path of segments made of unreserved characters, sub-delimiters, ":" and
// "@", and well-formed percent escapes.
bool isValidPath(std::string_view path)
{
    // An empty path is a bare host; otherwise it must start with "/".
    if (path.empty())
        return true;
    if (path.front() != '/')
        return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '%') {
            // Two characters must follow the "%": "%4" at the end or "%zz" is refused. Escapes are
            // checked, not decoded.
            if (i + 2 >= path.size() || !isHexDigit(path[i + 1]) || !isHexDigit(path[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (isAsciiAlpha(c) || isDigit(c) || std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr)
            continue;
        return false;
    }
    return true;
}

// Letters, digits, "-" and "." only: no escapes, no internationalised form.
bool isValidRegName(std::string_view host)
{
    // A leading dot or ".." is refused; "a.b-c" passes, "a..b" does not.
    if (host.empty() || host.front() == '.' || host.find("..") != std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return isAsciiAlpha(c) || isDigit(c) || c == '-' || c == '.'; });
}

std::optional<in_addr> ipv4Literal(const std::string& host)
{
    // inet_pton takes exactly four decimal numbers without leading zeros; the
    // short, octal and hexadecimal forms that inet_aton would accept are names.
    in_addr address{};
    // inet_pton returns 1 only on success; 0 means the text is no address.
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return std::nullopt;
    return address;
}

std::optional<std::uint16_t> parsePort(std::string_view text)
{
    // Five digits at most keeps the value below 100000, so the sum cannot overflow; "0" and
    // "65536" are refused and "08080" reads as 8080.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<ServiceUrl> ServiceUrl::parse(std::string_view text)
{
    // Bytes up to 0x20 are controls and space; 0x7F and above are DEL and non-ASCII.
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte >= 0x7F || c == '\\';
        }))
        return std::nullopt;

    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    ServiceUrl url;
    url.m_scheme = lowered(text.substr(0, schemeEnd));
    if (url.m_scheme != "http" && url.m_scheme != "https")
        return std::nullopt;

    std::string_view rest = text.substr(schemeEnd + 3);
    // A "?" or "#" anywhere after the scheme refuses the whole text.
    if (rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    const auto authorityEnd = std::min(rest.find('/'), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view path = rest.substr(authorityEnd);
    // "@" is refused in the authority but allowed in the path.
    if (authority.find('@') != std::string_view::npos || !isValidPath(path))
        return std::nullopt;
    url.m_path = std::string(path);

    std::string_view portText;
    bool hasPort = false;
    // A port is taken only from a ":" directly after "]".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            hasPort = true;
            portText = after.substr(1);
        }
        // "[]" gives an empty literal, which inet_pton refuses.
        const std::string literal(authority.substr(1, close - 1));
        in6_addr address{};
        if (inet_pton(AF_INET6, literal.c_str(), &address) != 1)
            return std::nullopt;
        // inet_ntop writes the compressed form, so "[0:0:0:0:0:0:0:1]" becomes "::1".
        std::array<char, INET6_ADDRSTRLEN> shortest{};
        if (!inet_ntop(AF_INET6, &address, shortest.data(), shortest.size()))
            return std::nullopt;
        url.m_host = shortest.data();
        // Only ::1 itself counts as loopback.
        url.m_loopback = std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    } else {
        // The first colon starts the port: "host:" leaves an empty port text and "a:1:2" leaves
        // "1:2", both refused by parsePort.
        const auto colon = authority.find(':');
        if (colon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
        // With no colon, substr takes the whole authority; an empty host fails isValidRegName.
        url.m_host = lowered(authority.substr(0, colon));
        if (const auto address = ipv4Literal(url.m_host))
            url.m_loopback = (ntohl(address->s_addr) >> 24) == 127;
        else if (!isValidRegName(url.m_host))
            return std::nullopt;
    }
    if (hasPort) {
        url.m_port = parsePort(portText);
        if (!url.m_port)
            return std::nullopt;
    }
    // https takes any valid host; http only a loopback literal.
    if (url.m_scheme == "http" && !url.m_loopback)
        return std::nullopt;
    return url;
}

std::string ServiceUrl::toString() const
{
    std::string text = m_scheme + "://";
    // Only IPv6 hosts contain ":", so only they get their brackets back.
    text += m_host.find(':') != std::string::npos ? "[" + m_host + "]" : m_host;
    if (m_port)
        text += ":" + std::to_string(*m_port);
    return text + m_path;
}

// Trailing slashes of the base go and one "/" is added when needed: "/api/" with "v1" or "/v1"
// gives "/api/v1". The appended text goes in without the checks parse makes.
ServiceUrl ServiceUrl::appendingPath(std::string_view path) const
{
    ServiceUrl url = *this;
    while (!url.m_path.empty() && url.m_path.back() == '/')
        url.m_path.pop_back();
    if (!path.empty() && path.front() != '/')
        url.m_path += '/';
    url.m_path += path;
    return url;
}

} // namespace platform
