/*
 * Turns times in seconds into milliseconds through the platform animation layer, and reads and
 * sets its animation switch.
 */
#include "ui/AnimationTiming.h"

#include "platform/core/Services.h"
#include "platform/qt/views/Animation.h"

#include <cmath>

namespace ui {

int animationDuration(double seconds)
{
    // The negated test also sends NaN to 0, besides zero and negative times.
    if (!(seconds > 0))
        return 0;
    // 0.35 s rounds to 350 ms before the platform layer gets it.
    return platform::Animation::duration(static_cast<int>(std::lround(seconds * 1000.0)));
}

bool animationsEnabled()
{
    return platform::Animation::enabled();
}

void setAnimationsEnabled(bool enabled)
{
    platform::Services::current().setAnimationsEnabled(enabled);
}

} // namespace ui
