#pragma once

#include "platform/core/Clock.h"

namespace platform {

// The machine's wall clock. It follows the user's changes to the system time,
// as the phone's clock does, so it may go backwards.
class SystemClock final : public Clock {
public:
    double now() const override;
};

} // namespace platform
