#pragma once
// The decoded samples of one sound, shared by the sound, its channels and the audio device's
// reader: 16-bit stereo frames at 44.1 kHz, growing while the sound loads. Appending and reading
// may happen on different threads (the device reads on its own).
#include <QMutex>
#include <atomic>
#include <vector>

namespace rt {

class SoundData {
public:
    static constexpr int sampleRate = 44100;

    /// Appends `frames` stereo frames (left, right, left, right, ...).
    void append(const qint16* samples, qint64 frames);
    qint64 frames() const;
    double lengthMs() const { return framesToMs(frames()); }
    /// Copies up to `count` frames from `first` into `out` (two samples a frame); answers how
    /// many frames were there.
    qint64 read(qint64 first, qint64 count, qint16* out) const;

    /// All of the sound is decoded: the length is final.
    bool complete() const { return complete_.load(); }
    void setComplete() { complete_.store(true); }

    static double framesToMs(qint64 frames) { return double(frames) * 1000.0 / sampleRate; }
    static qint64 msToFrames(double ms) { return ms > 0 ? qint64(ms * sampleRate / 1000.0) : 0; }

private:
    mutable QMutex mutex_;
    std::vector<qint16> samples_;
    std::atomic<bool> complete_{false};
};

}  // namespace rt
