#pragma once

namespace platform {

// The device clock as the logic sees it. Rules that depend on the time of day
// (the age of the rates cache) ask a clock they are given, so tests can set it.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since 1970-01-01 00:00 UTC.
    virtual double now() const = 0;
};

} // namespace platform
