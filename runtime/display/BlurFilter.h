#pragma once
// A box blur: `quality` passes of a blurX × blurY box (quality LOW is one pass). Pixels past the
// image's edges repeat its edge pixels.
#include "runtime/display/BitmapFilter.h"

namespace rt {

class BlurFilter : public BitmapFilter {
    RT_OBJECT("rt.filters::BlurFilter")
public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 1)
        : blurX(blurX), blurY(blurY), quality(quality) {}

    double blurX;
    double blurY;
    int quality;

    Ref<BitmapFilter> clone() const override { return make<BlurFilter>(blurX, blurY, quality); }
    void apply(QImage& image) const override;
    int padding() const override;
};

}  // namespace rt
