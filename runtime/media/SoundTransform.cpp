/*
 * Turns volume and pan into two gains from 0 to 1.
 */
#include "runtime/media/SoundTransform.h"

#include <algorithm>

#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {
double unit(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }  // NaN reads as 0
}  // namespace

double SoundTransform::leftGain() const { return unit(volume) * unit(1 - pan); }

// Volume 0.8 and pan 0.5 give left 0.8 × 0.5 = 0.4, while right stays 0.8.
double SoundTransform::rightGain() const { return unit(volume) * unit(1 + pan); }

RT_REGISTER_CLASS(SoundTransform, "rt.media::SoundTransform", "")

}  // namespace rt
