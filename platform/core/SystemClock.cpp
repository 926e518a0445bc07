/*
 * Reports wall-clock time as fractional seconds since the system clock's epoch.
 */
#include "platform/core/SystemClock.h"

#include <chrono>

namespace platform {

double SystemClock::now() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

} // namespace platform
