#pragma once

#include "platform/core/Clock.h"

namespace testsupport {

// A clock that stands still until the test moves it. It starts at
// 2023-11-14 22:13:20 UTC (1,700,000,000 seconds since 1970) unless told.
class ManualClock final : public platform::Clock {
public:
    static constexpr double kStart = 1'700'000'000.0;
    explicit ManualClock(double now = kStart) : m_now(now) {}

    double now() const override { return m_now; }
    void set(double secondsSince1970) { m_now = secondsSince1970; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};

} // namespace testsupport
