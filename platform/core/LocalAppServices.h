#pragma once

#include "platform/core/AppServices.h"

namespace platform {

// The application's own stand-in for the app services: nothing leaves the
// computer. Each analytics event is appended as one line ("<name>
// parameters=<count>") to "events.log" in the user's data folder; configuring
// and starting advertising have nothing to do beyond running the completion.
class LocalAppServices final : public AppServices {
public:
    static constexpr const char* eventsFileName() { return "events.log"; }

    void configure() override;
    void logEvent(const std::string& name, const Parameters& parameters) override;
    void startAdvertising(const std::function<void()>& completion) override;
};

} // namespace platform
