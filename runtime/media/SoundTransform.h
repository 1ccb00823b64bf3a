#pragma once
// Loudness and balance of a sound: volume 0 (silent) to 1 (full), pan −1 (left) to 1 (right).
// A value object: channels and the mixer hand out copies and take copies.
#include "runtime/core/Object.h"

namespace rt {

class SoundTransform : public Object {
    RT_OBJECT("rt.media::SoundTransform")
public:
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    double volume;
    double pan;

    Ref<SoundTransform> clone() const { return make<SoundTransform>(volume, pan); }
    /// The gains of the left and right loudspeaker: the volume, with pan taking from one side.
    double leftGain() const;
    double rightGain() const;
};

}  // namespace rt
