#pragma once
// What a playing channel sends to the loudspeaker: the sound's frames from a start point, looped
// as asked, at the channel's and the mixer's volume. It exists only where there is an audio
// device; the channel keeps the time itself, so a machine without one behaves the same.
#include <atomic>
#include <memory>

namespace rt {

class SoundData;

class AudioOutput {
public:
    /// Plays from `startFrame`; after the end it goes back to `startFrame` `loops` times.
    AudioOutput(std::shared_ptr<SoundData> data, qint64 startFrame, int loops);
    ~AudioOutput();

    /// Starts the default device pulling frames.
    void open();

    void setGains(double left, double right);
    void stop();

    /// Fills `frames` stereo frames of `out` from the sound and moves on; answers how many frames
    /// belong to the sound (the rest is silence, for a sound still loading). 0 once it has ended.
    /// Called on the device's thread.
    qint64 render(qint16* out, qint64 frames);

private:
    class Feed;
    std::shared_ptr<SoundData> data_;
    qint64 startFrame_;
    std::atomic<qint64> cursor_;
    std::atomic<int> loopsLeft_;
    std::atomic<float> left_{1}, right_{1};
    std::unique_ptr<Feed> feed_;
    struct Sink;
    std::unique_ptr<Sink> sink_;
};

}  // namespace rt
