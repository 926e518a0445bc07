#include "platform/qt/views/Animation.h"

#include "platform/core/Services.h"

namespace platform {

// Reads the switch on every call, so a change takes effect on the next animation.
int Animation::duration(int ms)
{
    return enabled() ? ms : 0;
}

bool Animation::enabled()
{
    return Services::current().animationsEnabled();
}

} // namespace platform
