#pragma once

#include "platform/core/ManualMainQueue.h"
#include "platform/core/Services.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingAppServices.h"
#include "tests/support/RecordingHaptics.h"
#include "tests/support/RecordingReviewPrompt.h"

namespace testsupport {

// The services of one test: a manual clock, a main queue the test drains,
// recorders for haptics, the review prompt and the app services, and
// animations off. They are installed for as long as the object lives (make it
// a member of the fixture, or a local of the test); the services that were
// installed before come back afterwards. The data folder is the environment's
// unless the test sets one.
class TestServices {
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    // The installed services object, for replacing a part (setMainQueue,
    // setDataFolder, setAnimationsEnabled, ...).
    platform::Services& services() { return m_services; }

    ManualClock& clock() { return m_clock; }
    // The manual queue; it is the installed main queue unless the test has set another.
    platform::ManualMainQueue& manualQueue() { return m_queue; }
    RecordingHaptics& haptics() { return m_haptics; }
    RecordingReviewPrompt& reviewPrompt() { return m_reviewPrompt; }
    RecordingAppServices& appServices() { return m_appServices; }

private:
    ManualClock m_clock;
    platform::ManualMainQueue m_queue;
    RecordingHaptics m_haptics;
    RecordingReviewPrompt m_reviewPrompt;
    RecordingAppServices m_appServices;
    platform::Services m_services;
    platform::Services* m_previous = nullptr;
};

} // namespace testsupport
