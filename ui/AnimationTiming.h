#pragma once

namespace ui {

// Every animation of the interface kit takes its durations and delays from
// here. They follow the services' animation switch, as the platform layer's
// animations do, so that one switch turns them all into immediate changes.
// The milliseconds an animation (or a delay) meant to last `seconds` takes
// now: none while animations are off, and never less than none.
int animationDuration(double seconds);

bool animationsEnabled();
void setAnimationsEnabled(bool enabled);

} // namespace ui
