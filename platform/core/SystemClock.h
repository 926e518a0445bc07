#pragma once

#include "platform/core/Clock.h"

namespace platform {

// The computer's own clock.
class SystemClock final : public Clock {
public:
    double now() const override;
};

} // namespace platform
