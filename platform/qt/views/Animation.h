#pragma once

namespace platform {

// Every animation of the platform layer takes its duration from here, so that
// one switch of the services (Services::setAnimationsEnabled) turns them all
// into immediate changes for tests.
namespace Animation {
// The time an animation meant to take `ms` milliseconds takes now: none while
// animations are off.
int duration(int ms);
bool enabled();
} // namespace Animation

} // namespace platform
