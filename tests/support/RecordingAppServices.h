#pragma once

#include "platform/core/AppServices.h"

#include <string>
#include <vector>

namespace testsupport {

// Notes each call, in order, as one line: "app-services.configure",
// "advertising.start", "analytics.event <name> parameters=<count>".
class RecordingAppServices final : public platform::AppServices {
public:
    void configure() override;
    void logEvent(const std::string& name, const Parameters& parameters) override;
    void startAdvertising(const std::function<void()>& completion) override;

    const std::vector<std::string>& calls() const { return m_calls; }

private:
    std::vector<std::string> m_calls;
};

} // namespace testsupport
