#include "runtime/display/BlurFilter.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {

// Exact division of a channel sum of one box (below 2^16: at most 255 pixels of 255) by the box
// size, by one multiply and shift: the error of the rounded-up reciprocal stays below one step.
struct Divider {
    explicit Divider(int size) : m((uint64_t(1) << 32) / uint64_t(size) + 1) {}
    int operator()(uint32_t sum) const { return int((uint64_t(sum) * m) >> 32); }
    uint64_t m;
};

// One box pass along each row, with a window of `size` pixels centred on each pixel. The row is
// copied with its edge pixels repeated `size` times on both sides, so the running sums need no
// bounds checks.
void boxRows(QRgb* bits, int w, int h, int stride, int size) {
    const int before = (size - 1) / 2;
    const Divider divide(size);
    std::vector<QRgb> padded(size_t(w) + size_t(size));
    for (int y = 0; y < h; ++y) {
        QRgb* line = bits + size_t(y) * size_t(stride);
        for (int k = 0; k < w + size; ++k) padded[size_t(k)] = line[std::clamp(k - before, 0, w - 1)];
        uint32_t a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < size; ++k) {
            const QRgb p = padded[size_t(k)];
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < w; ++i) {
            line[i] = qRgba(divide(r), divide(g), divide(b), divide(a));
            const QRgb out = padded[size_t(i)], in = padded[size_t(i + size)];
            a += qAlpha(in) - qAlpha(out);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

// One box pass down each column, walked row by row (one running sum per column) so that memory
// is read in order. The rows the window leaves behind are already written over, so their
// originals wait in a ring of the last `before + 1` rows.
void boxColumns(QRgb* bits, int w, int h, int stride, int size) {
    const int before = (size - 1) / 2, after = size - 1 - before;
    const Divider divide(size);
    const int kept = before + 1;
    std::vector<QRgb> ring(size_t(kept) * size_t(w));
    auto line = [&](int y) { return bits + size_t(y) * size_t(stride); };
    auto keptRow = [&](int y) { return ring.data() + size_t(y % kept) * size_t(w); };
    std::vector<uint32_t> a(size_t(w), 0), r(size_t(w), 0), g(size_t(w), 0), b(size_t(w), 0);
    for (int k = -before; k <= after; ++k) {
        const QRgb* src = line(std::clamp(k, 0, h - 1));
        for (int x = 0; x < w; ++x) {
            const QRgb p = src[x];
            a[size_t(x)] += qAlpha(p), r[size_t(x)] += qRed(p), g[size_t(x)] += qGreen(p), b[size_t(x)] += qBlue(p);
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* dst = line(y);
        std::copy(dst, dst + w, keptRow(y));
        const QRgb* out = keptRow(std::max(y - before, 0));
        const int next = std::min(y + after + 1, h - 1);
        const QRgb* in = next > y ? line(next) : keptRow(next);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x);
            dst[x] = qRgba(divide(r[i]), divide(g[i]), divide(b[i]), divide(a[i]));
            a[i] += qAlpha(in[x]) - qAlpha(out[x]);
            r[i] += qRed(in[x]) - qRed(out[x]);
            g[i] += qGreen(in[x]) - qGreen(out[x]);
            b[i] += qBlue(in[x]) - qBlue(out[x]);
        }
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
    if (w <= 0 || h <= 0) return;
    for (int pass = 0; pass < passes; ++pass) {
        if (sx > 1 && w > 1) boxRows(bits, w, h, stride, sx);
        if (sy > 1 && h > 1) boxColumns(bits, w, h, stride, sy);
    }
}

int BlurFilter::padding() const { return (std::max(boxSize(blurX), boxSize(blurY)) / 2 + 1) * std::max(quality, 1); }

RT_REGISTER_CLASS(BlurFilter, "rt.filters::BlurFilter", "rt.filters::BitmapFilter")

}  // namespace rt
