/*
 * Blurs an image in place with three box passes over the rows and the columns, which comes close
 * to a Gaussian of the given sigma.
 */
#include "ui/ImageBlur.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// One box pass along a line of `count` pixels `stride` words apart.
void boxLine(uint32_t* line, int count, int stride, int radius, std::vector<uint32_t>& scratch)
{
    // The line is written as it is read, so the window sums its original pixels from this copy.
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count)
            return;
        const uint32_t p = scratch[static_cast<size_t>(index)];
        for (int c = 0; c < 4; ++c)
            sum[c] += static_cast<uint32_t>(sign) * ((p >> (8 * c)) & 0xFF);
    };
    // Fills the window for pixel 0 with indices -radius to radius - 1. Indices outside the line
    // add nothing, so the edges fade as if transparent.
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= ((sum[c] + static_cast<uint32_t>(window / 2)) / static_cast<uint32_t>(window)) << (8 * c);
        line[i * stride] = out;
        add(i - radius, -1);
    }
}

} // namespace

QImage blurredImage(const QImage& source, double sigma)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!(sigma > 0) || image.isNull())
        return image;
    // Three passes of a box of width w have the variance of a Gaussian with 3(w² - 1) / 12.
    const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (radius < 1)
        return image;
    const int width = image.width();
    const int height = image.height();
    // Counted in 32-bit pixels, since bytesPerLine can be more than four times the width.
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<uint32_t*>(image.bits());
    std::vector<uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxLine(bits + static_cast<ptrdiff_t>(y) * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(bits + x, height, stride, radius, scratch);
    }
    return image;
}

} // namespace ui
