#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Local stand-ins for the app-services platform (with analytics) and the
// advertising service. Each call is noted in a journal that tests read;
// analytics events are also appended, one line each, to "events.log" in the
// user's data folder.
class ServiceJournal {
public:
    static std::vector<std::string>& entries();
};

class AppServices {
public:
    static void configure();
};

class Analytics {
public:
    using Parameters = std::map<std::string, std::any>;
    static void logEvent(const std::string& name, const Parameters& parameters);
    static std::string eventsFileName() { return "events.log"; }
};

class Advertising {
public:
    static Advertising& shared();
    void startWithCompletionHandler(const std::function<void()>& completion);
    bool started() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace platform
