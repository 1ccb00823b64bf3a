#pragma once
// PNG encoding settings for BitmapData::encode: fast compression trades size for speed.
namespace rt {

struct PNGEncoderOptions {
    explicit PNGEncoderOptions(bool fastCompression = false) : fastCompression(fastCompression) {}
    bool fastCompression;
};

}  // namespace rt
