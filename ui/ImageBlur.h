#pragma once

class QImage;

namespace ui {

// A Gaussian-like blur (three box passes each way) of every channel of the
// image, with standard deviation `sigma` in pixels; the image keeps its size
// and what lies beyond its edges counts as transparent. Returns the image as
// premultiplied ARGB; sigma 0 or less leaves it unblurred.
QImage blurredImage(const QImage& image, double sigma);

} // namespace ui
