#include "ui/AnimationTiming.h"

#include <cmath>

namespace ui {

namespace {
bool g_animationsEnabled = true;
}

int animationDuration(double seconds)
{
    if (!g_animationsEnabled || !(seconds > 0))
        return 0;
    return static_cast<int>(std::lround(seconds * 1000.0));
}

bool animationsEnabled()
{
    return g_animationsEnabled;
}

void setAnimationsEnabled(bool enabled)
{
    g_animationsEnabled = enabled;
}

} // namespace ui
