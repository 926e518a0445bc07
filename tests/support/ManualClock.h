#pragma once

#include "platform/core/Clock.h"

namespace testsupport {

// A clock that stands still until the test moves it.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(double now = 0) : m_now(now) {}

    double now() const override { return m_now; }
    void set(double secondsSince1970) { m_now = secondsSince1970; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};

} // namespace testsupport
