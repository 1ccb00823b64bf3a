#pragma once
// A 4 × 5 colour matrix: rows give red, green, blue and alpha from (R, G, B, A, 1), with the
// channels and the offsets in 0 .. 255 and the results clamped. Works on unpremultiplied colour.
#include <vector>

#include "runtime/display/BitmapFilter.h"

namespace rt {

class ColorMatrixFilter : public BitmapFilter {
    RT_OBJECT("rt.filters::ColorMatrixFilter")
public:
    /// An identity matrix when `matrix` does not hold 20 numbers.
    explicit ColorMatrixFilter(std::vector<double> matrix = {});

    std::vector<double> matrix;

    Ref<BitmapFilter> clone() const override { return make<ColorMatrixFilter>(matrix); }
    void apply(QImage& image) const override;
};

}  // namespace rt
