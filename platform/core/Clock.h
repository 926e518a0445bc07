#pragma once

namespace platform {

// The time of day as the device tells it: seconds since 1970 (UTC), with
// fractions. Screens and caches read it through the services object, so that
// tests can set the time instead of waiting for it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

} // namespace platform
