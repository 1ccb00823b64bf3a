/*
 * Runs colour channels through a multiplier and an offset, and merges two such steps into one.
 * Single channels and whole ARGB colours end in the same clamping helper, while concat works on
 * the raw multipliers and offsets, so nothing is clamped or rounded between merged steps.
 */
#include "runtime/display/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

namespace {
// The negated test also sends NaN to 0, so the final cast only sees values between 0 and 255. For
// v = 101, m = 0.5 and o = 10 the sum 60.5 gives 60.
int channel(int v, double m, double o) {
    double r = v * m + o;
    if (!(r > 0)) return 0;
    if (r >= 255) return 255;
    return int(r);  // truncated, as the original does
}
// An offset of -20 reads back as 0 and one of 300 as 255, so each part fits its eight bits.
int offsetPart(double o) { return std::clamp(int(o), 0, 255); }
}  // namespace

uint32_t ColorTransform::color() const {
    return uint32_t(offsetPart(redOffset)) << 16 | uint32_t(offsetPart(greenOffset)) << 8 | uint32_t(offsetPart(blueOffset));
}

void ColorTransform::setColor(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& second) {
    // The offsets go first because they need this object's multipliers before those change. With
    // multiplier 0.5 and offset 10 here, and 2 and 20 in `second`, the offset becomes 10 + 20 *
    // 0.5 = 20 and the multiplier 1.
    redOffset += second.redOffset * redMultiplier;
    greenOffset += second.greenOffset * greenMultiplier;
    blueOffset += second.blueOffset * blueMultiplier;
    alphaOffset += second.alphaOffset * alphaMultiplier;
    redMultiplier *= second.redMultiplier;
    greenMultiplier *= second.greenMultiplier;
    blueMultiplier *= second.blueMultiplier;
    alphaMultiplier *= second.alphaMultiplier;
}

ColorTransform ColorTransform::appliedAfter(const ColorTransform& inner) const {
    ColorTransform r = *this;
    r.concat(inner);
    return r;
}

bool ColorTransform::isIdentity() const {
    return isAlphaOnly() && alphaMultiplier == 1;
}

bool ColorTransform::isAlphaOnly() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
           greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

int ColorTransform::red(int v) const { return channel(v, redMultiplier, redOffset); }
int ColorTransform::green(int v) const { return channel(v, greenMultiplier, greenOffset); }
int ColorTransform::blue(int v) const { return channel(v, blueMultiplier, blueOffset); }
int ColorTransform::alpha(int v) const { return channel(v, alphaMultiplier, alphaOffset); }

uint32_t ColorTransform::apply(uint32_t argb) const {
    return uint32_t(alpha(int(argb >> 24))) << 24 | uint32_t(red(int((argb >> 16) & 0xFF))) << 16 |
           uint32_t(green(int((argb >> 8) & 0xFF))) << 8 | uint32_t(blue(int(argb & 0xFF)));
}

QString ColorTransform::toString() const {
    auto n = [](double v) { return Value::numberToString(v); };
    return QStringLiteral("(redMultiplier=%1, greenMultiplier=%2, blueMultiplier=%3, alphaMultiplier=%4, "
                          "redOffset=%5, greenOffset=%6, blueOffset=%7, alphaOffset=%8)")
        .arg(n(redMultiplier), n(greenMultiplier), n(blueMultiplier), n(alphaMultiplier), n(redOffset),
             n(greenOffset), n(blueOffset), n(alphaOffset));
}

}  // namespace rt
