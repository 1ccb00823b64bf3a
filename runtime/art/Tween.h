#pragma once
// Where a part stands between its keyframes: the eases and the interpolation of positions,
// scales, rotation, alpha and tint. Rotation moves through the numbers as written (0 to 720 is
// two turns); visibility holds the earlier key's value until the next key.
#include <vector>

#include "runtime/art/ArtPart.h"

namespace rt {

class Tween {
public:
    /// "linear", "in", "out", "in-out" (quadratic) or "step" (jump at the key).
    static bool knownEase(const QString& name);
    /// The eased fraction for a linear fraction t in 0 .. 1.
    static double ease(const QString& name, double t);
    /// The properties at `frame` (keys sorted by frame; before the first key, the first key's).
    static ArtProps at(const std::vector<ArtKey>& keys, int frame);
};

}  // namespace rt
