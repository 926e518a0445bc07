#pragma once

#include "platform/core/UrlHandlers.h"

namespace platform {

// The desktop's real link handlers: a scheme has a handler when the desktop's
// MIME associations name an installed application for
// "x-scheme-handler/<scheme>"; links are handed over with QDesktopServices.
class DesktopUrlHandlers : public UrlHandlers {
public:
    bool hasHandlerForScheme(const std::string& scheme) const override;
    bool openURL(const std::string& url) override;
};

} // namespace platform
