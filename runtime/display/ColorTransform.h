#pragma once
// A colour adjustment: each channel is multiplied, then offset (−255 .. 255), then clamped to
// 0 .. 255. Setting `color` makes a tint: the red, green and blue multipliers become 0 and the
// offsets the colour's channels; the alpha multiplier and offset stay.
#include <QString>
#include <cstdint>

namespace rt {

class ColorTransform {
public:
    ColorTransform() = default;
    ColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier, double alphaMultiplier,
                   double redOffset = 0, double greenOffset = 0, double blueOffset = 0, double alphaOffset = 0)
        : redMultiplier(redMultiplier), greenMultiplier(greenMultiplier), blueMultiplier(blueMultiplier),
          alphaMultiplier(alphaMultiplier), redOffset(redOffset), greenOffset(greenOffset),
          blueOffset(blueOffset), alphaOffset(alphaOffset) {}

    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    /// The RGB offsets as one 0xRRGGBB colour.
    uint32_t color() const;
    void setColor(uint32_t rgb);

    /// Combines `second` into this one: the result applies `second` first, then this one.
    void concat(const ColorTransform& second);
    /// This one applied to the outcome of `inner` (how a parent's transform reaches its children).
    ColorTransform appliedAfter(const ColorTransform& inner) const;

    bool isIdentity() const;
    /// Only the alpha multiplier differs from the identity.
    bool isAlphaOnly() const;

    /// One channel value (0 .. 255) through the transform.
    int red(int v) const;
    int green(int v) const;
    int blue(int v) const;
    int alpha(int v) const;
    /// An unpremultiplied 0xAARRGGBB colour through the transform.
    uint32_t apply(uint32_t argb) const;

    /// "(redMultiplier=1, greenMultiplier=1, ...)"
    QString toString() const;
};

}  // namespace rt
