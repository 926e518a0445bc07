#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

namespace platform {

// The third-party services the application starts at launch: the app-services
// platform (configure), its analytics (events) and the advertising service
// (start). Which implementation serves is the application's choice; callers
// read no result from any of them.
class AppServices {
public:
    using Parameters = std::map<std::string, std::any>;

    virtual ~AppServices() = default;
    virtual void configure() = 0;
    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
    // Starts advertising; the completion, when given, runs once it has started.
    virtual void startAdvertising(const std::function<void()>& completion) = 0;
};

} // namespace platform
