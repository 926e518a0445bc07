#pragma once

#include <QRectF>

#include <functional>

class QWidget;

namespace platform {

// Frames in points with fractions, as the phone keeps them; the widget takes
// the rounded geometry, and the exact frame can be read back.
namespace View {
QRectF frame(const QWidget* widget);
void setFrame(QWidget* widget, const QRectF& frame);

// Runs `animations` as a timed animation of frames: every frame it sets is
// animated from its current value over `seconds`; `completion` runs on the
// main loop once the animation ends (finished = true).
void animate(double seconds, double delay, const std::function<void()>& animations,
             std::function<void(bool finished)> completion);
} // namespace View

} // namespace platform
