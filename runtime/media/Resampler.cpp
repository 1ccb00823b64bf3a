/*
 * Output frames are interpolated while both neighbouring source frames are held; what is not used
 * up, and the fractional read position, wait for the next push.
 */
#include "runtime/media/Resampler.h"

#include <algorithm>
#include <cmath>

#include "runtime/media/SoundData.h"

namespace rt {

namespace {
qint16 toPcm(float v) {
    const float c = std::clamp(v, -1.0f, 1.0f);
    return qint16(std::lround(c * 32767.0f));
}
}  // namespace

void Resampler::push(const float* frames, qint64 count, bool atEnd, SoundData& out) {
    std::vector<qint16> result;
    // Samples can go straight through only when nothing is left over, since waiting frames must
    // come out first.
    if (rate_ == SoundData::sampleRate && pending_.empty()) {
        result.resize(size_t(count) * 2);
        for (qint64 i = 0; i < count * 2; ++i) result[size_t(i)] = toPcm(frames[i]);
        out.append(result.data(), count);
        return;
    }
    pending_.insert(pending_.end(), frames, frames + count * 2);
    const double step = double(rate_) / SoundData::sampleRate;
    const qint64 have = qint64(pending_.size() / 2);
    while (true) {
        const qint64 k = qint64(std::floor(t_));
        if (k + 1 < have) {
            const float frac = float(t_ - double(k));
            for (int c = 0; c < 2; ++c) {
                const float a = pending_[size_t(k) * 2 + c], b = pending_[size_t(k + 1) * 2 + c];
                result.push_back(toPcm(a + (b - a) * frac));
            }
        } else if (atEnd && k < have) {
            // The last source frame has no neighbour: it is held.
            result.push_back(toPcm(pending_[size_t(k) * 2]));
            result.push_back(toPcm(pending_[size_t(k) * 2 + 1]));
        } else {
            break;
        }
        t_ += step;
    }
    out.append(result.data(), qint64(result.size() / 2));
    // With a large step the position can pass the frames held. At 176400 Hz the step is 4: with 2
    // frames held, t_ reaches 4, both are dropped and t_ stays at 2, which skips two frames of the
    // next piece.
    const qint64 used = std::min<qint64>(qint64(std::floor(t_)), have);
    pending_.erase(pending_.begin(), pending_.begin() + used * 2);
    t_ -= double(used);
}

}  // namespace rt
