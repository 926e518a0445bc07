#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The address of a web service as the application is willing to call it:
// "https://" followed by any host, or "http://" followed by a literal loopback
// address (127.0.0.0/8 written as four plain decimal numbers, or [::1]), an
// optional port and an optional path. Loopback is judged on the address
// itself, never by resolving a name, so "localhost" and look-alikes such as
// "127.0.081.0" (which resolvers read as a name or in octal) are refused.
// User information, a query or a fragment, a backslash, a space, a control or
// non-ASCII character make the text no service address at all.
class ServiceUrl {
public:
    // The address, or nothing when the text is not one the application calls.
    static std::optional<ServiceUrl> parse(std::string_view text);
    static bool isAllowed(std::string_view text) { return parse(text).has_value(); }

    // "http" or "https".
    const std::string& scheme() const { return m_scheme; }
    // Lower case; an IPv6 address without its brackets, in its shortest form.
    const std::string& host() const { return m_host; }
    std::optional<std::uint16_t> port() const { return m_port; }
    // Empty or starting with "/", percent escapes kept as written.
    const std::string& path() const { return m_path; }
    bool isLoopback() const { return m_loopback; }

    // The address written out in the form above, e.g. "http://[::1]:8080/x".
    std::string toString() const;
    // This address with `path` appended (a "/" between them, never two).
    ServiceUrl appendingPath(std::string_view path) const;

private:
    ServiceUrl() = default;

    std::string m_scheme;
    std::string m_host;
    std::optional<std::uint16_t> m_port;
    std::string m_path;
    bool m_loopback = false;
};

} // namespace platform
