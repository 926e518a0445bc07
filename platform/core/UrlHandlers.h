#pragma once

#include <string>

namespace platform {

// The desktop's own applications for links: the browser for web pages, the
// mail application for mailto: links. Screens hand links over through this
// interface, so tests put a recorder in its place.
class UrlHandlers {
public:
    virtual ~UrlHandlers() = default;

    // Whether an application is registered for links of this scheme ("mailto", "https").
    virtual bool hasHandlerForScheme(const std::string& scheme) const = 0;
    // Hands the link to that application; false when the desktop could not take it.
    virtual bool openURL(const std::string& url) = 0;
};

} // namespace platform
