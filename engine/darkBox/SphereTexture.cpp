#include "darkBox/SphereTexture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageCodec.h"

namespace {

// Where one texture row or column samples the picture: the two neighbouring pixels and the
// weight (0 .. 256) of the second, for a pixel centre mapped back onto the picture.
struct Sample {
    int first, second;
    uint32_t weight;
};

std::vector<Sample> samples(int outSize, int inSize, double scale) {
    std::vector<Sample> out(size_t(std::max(outSize, 0)));
    for (int i = 0; i < outSize; ++i) {
        const double at = std::clamp((i + 0.5) / scale - 0.5, 0.0, double(inSize - 1));
        const int first = int(at);
        out[size_t(i)] = {first, std::min(first + 1, inSize - 1), uint32_t(std::lround((at - first) * 256))};
    }
    return out;
}

// Between two premultiplied pixels, `weight` / 256 of the way from a to b, two channels at a time.
uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
    const uint32_t ag = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) & 0xFF00FF00;
    return ag | rb;
}

// A premultiplied pixel laid over white.
uint32_t overWhite(uint32_t p) {
    const uint32_t clear = 255 - (p >> 24);
    return 0xFF000000u | (p + (clear << 16 | clear << 8 | clear));
}

}  // namespace

rt::Ref<rt::BitmapData> sphereTexture(const rt::BitmapData& picture, double width, double height) {
    const int w = int(std::trunc(width)), h = int(std::trunc(height));
    // Refused as every picture of that size is.
    if (!rt::ImageCodec::sizeAllowed(w, h) || picture.width() == 0 || picture.height() == 0)
        return rt::make<rt::BitmapData>(w, h, false, 0xFFFFFFFF);
    const QImage& from = picture.image();
    QImage texture(w, h, QImage::Format_RGB32);
    const std::vector<Sample> columns = samples(w, from.width(), width / from.width());
    const std::vector<Sample> rows = samples(h, from.height(), height / from.height());
    // The picture's rows stretched across, kept while consecutive texture rows need them.
    std::vector<uint32_t> upper(static_cast<size_t>(w)), lower(static_cast<size_t>(w));
    int upperRow = -1, lowerRow = -1;
    auto stretch = [&](int row, std::vector<uint32_t>& out) {
        const auto* line = reinterpret_cast<const uint32_t*>(from.constScanLine(row));
        for (int x = 0; x < w; ++x) {
            const Sample& c = columns[size_t(x)];
            out[size_t(x)] = mix(line[c.first], line[c.second], c.weight);
        }
    };
    for (int y = 0; y < h; ++y) {
        const Sample& r = rows[size_t(y)];
        if (r.first != upperRow) {
            if (r.first == lowerRow) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretch(r.first, upper);
                upperRow = r.first;
            }
        }
        if (r.second != lowerRow) {
            stretch(r.second, lower);
            lowerRow = r.second;
        }
        auto* out = reinterpret_cast<uint32_t*>(texture.scanLine(y));
        for (int x = 0; x < w; ++x) out[w - 1 - x] = overWhite(mix(upper[size_t(x)], lower[size_t(x)], r.weight));
    }
    return rt::make<rt::BitmapData>(texture, false);
}
