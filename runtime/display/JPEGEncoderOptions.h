#pragma once
// JPEG encoding settings for BitmapData::encode: the quality, cut to a whole number 0 .. 100.
#include <algorithm>
#include <cmath>

namespace rt {

struct JPEGEncoderOptions {
    explicit JPEGEncoderOptions(double q = 80)
        : quality(std::isnan(q) ? 0 : int(std::clamp(q, 0.0, 100.0))) {}
    int quality;
};

}  // namespace rt
