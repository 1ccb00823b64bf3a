#pragma once
// Turns stereo frames of any rate into the sound's 44.1 kHz 16-bit frames, piece by piece: the
// result does not depend on where the pieces end. Rates are converted by linear interpolation
// between neighbouring frames, which is plenty for tones, speech and background music.
#include <QtGlobal>
#include <vector>

namespace rt {

class SoundData;

class Resampler {
public:
    explicit Resampler(int sourceRate = 44100) : rate_(sourceRate) {}
    void setSourceRate(int rate) { rate_ = rate; }

    /// Takes `frames` stereo frames (left, right, ... from −1 to 1); `atEnd` says no more come,
    /// so the last frames are let out too.
    void push(const float* frames, qint64 count, bool atEnd, SoundData& out);

private:
    int rate_;
    std::vector<float> pending_;  // source frames not yet fully used
    double t_ = 0;                // where the next output frame falls in them
};

}  // namespace rt
