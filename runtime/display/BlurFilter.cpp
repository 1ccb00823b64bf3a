#include "runtime/display/BlurFilter.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {

// One box pass along a line of `n` pixels `step` apart, with a window of `size` pixels centred
// on each pixel. Running sums keep it linear in the line length.
void boxLine(QRgb* line, int n, int step, int size, std::vector<QRgb>& scratch) {
    if (size <= 1 || n <= 1) return;
    const int before = (size - 1) / 2, after = size - 1 - before;
    scratch.resize(size_t(n));
    for (int i = 0; i < n; ++i) scratch[size_t(i)] = line[size_t(i) * size_t(step)];
    auto at = [&](int i) { return scratch[size_t(std::clamp(i, 0, n - 1))]; };
    long a = 0, r = 0, g = 0, b = 0;
    for (int i = -before; i <= after; ++i) {
        QRgb p = at(i);
        a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    for (int i = 0; i < n; ++i) {
        line[size_t(i) * size_t(step)] = qRgba(int(r / size), int(g / size), int(b / size), int(a / size));
        QRgb out = at(i - before), in = at(i + after + 1);
        a += qAlpha(in) - qAlpha(out);
        r += qRed(in) - qRed(out);
        g += qGreen(in) - qGreen(out);
        b += qBlue(in) - qBlue(out);
    }
}

int boxSize(double blur) { return std::isfinite(blur) && blur > 1 ? std::min(int(std::lround(blur)), 255) : 1; }

}  // namespace

void BlurFilter::apply(QImage& image) const {
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sx = boxSize(blurX), sy = boxSize(blurY);
    const int passes = std::clamp(quality, 0, 15);
    const int w = image.width(), h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) boxLine(bits + size_t(y) * size_t(stride), w, 1, sx, scratch);
        for (int x = 0; x < w; ++x) boxLine(bits + x, h, stride, sy, scratch);
    }
}

int BlurFilter::padding() const { return (std::max(boxSize(blurX), boxSize(blurY)) / 2 + 1) * std::max(quality, 1); }

RT_REGISTER_CLASS(BlurFilter, "rt.filters::BlurFilter", "rt.filters::BitmapFilter")

}  // namespace rt
