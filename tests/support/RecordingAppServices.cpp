/*
 * Appends one line per AppServices call to m_calls, in call order. An event keeps only the number
 * of its parameters, not their values.
 */
#include "tests/support/RecordingAppServices.h"

namespace testsupport {

void RecordingAppServices::configure()
{
    m_calls.push_back("app-services.configure");
}

void RecordingAppServices::logEvent(const std::string& name, const Parameters& parameters)
{
    m_calls.push_back("analytics.event " + name + " parameters=" + std::to_string(parameters.size()));
}

void RecordingAppServices::startAdvertising(const std::function<void()>& completion)
{
    m_calls.push_back("advertising.start");
    // A set completion runs at once, inside the call.
    if (completion)
        completion();
}

} // namespace testsupport
