/*
 * Keeps the samples in one vector under a mutex, since an append may move the storage while
 * another thread reads.
 */
#include "runtime/media/SoundData.h"

#include <algorithm>
#include <cstring>

namespace rt {

void SoundData::append(const qint16* samples, qint64 frames) {
    if (frames <= 0) return;
    QMutexLocker lock(&mutex_);
    samples_.insert(samples_.end(), samples, samples + frames * 2);
}

qint64 SoundData::frames() const {
    QMutexLocker lock(&mutex_);
    return qint64(samples_.size() / 2);
}

qint64 SoundData::read(qint64 first, qint64 count, qint16* out) const {
    QMutexLocker lock(&mutex_);
    const qint64 have = qint64(samples_.size() / 2);
    if (first < 0 || first >= have || count <= 0) return 0;
    // Cut to what is there: with 100 frames held, asking for 20 from frame 90 copies 10.
    const qint64 n = std::min(count, have - first);
    std::memcpy(out, samples_.data() + first * 2, size_t(n) * 2 * sizeof(qint16));
    return n;
}

}  // namespace rt
