#pragma once
// One play of a sound, made by Sound::play. It keeps its own time on the runtime's clock:
// `position` moves on in milliseconds from the start point, waits while a loading sound has no
// more samples yet, goes back to the start point for each loop, and at the end of the last loop
// the channel sends SOUND_COMPLETE. A stopped channel stays where it was and sends nothing.
// Where there is an audio device the same frames are heard; where there is none, nothing else
// changes. A channel that plays stays alive until it ends or is stopped.
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/time/Clock.h"

namespace rt {

class AudioOutput;
class SoundData;

class SoundChannel : public EventDispatcher {
    RT_OBJECT("rt.media::SoundChannel")
public:
    /// Made by Sound::play.
    SoundChannel(std::shared_ptr<SoundData> data, double startMs, int loops, Ref<SoundTransform> transform);
    ~SoundChannel() override;

    /// Milliseconds into the sound.
    double position() const;
    /// A copy of the channel's transform.
    Ref<SoundTransform> soundTransform() const;
    /// Takes a copy and applies it at once; null is ignored.
    void setSoundTransform(const Ref<SoundTransform>& transform);
    void stop();
    double leftPeak() const { return 0; }
    double rightPeak() const { return 0; }

    /// Playing or waiting for more of a loading sound (not stopped, not ended).
    bool isPlaying() const { return state_ == State::Playing || state_ == State::Waiting; }

private:
    friend class Sound;
    enum class State { Idle, Playing, Waiting, Stopped, Finished };

    void start();
    /// The sound got more samples or its final length.
    void soundChanged();
    void arm();
    void reachEnd(double at);
    void applyGains();
    void letGo();

    std::shared_ptr<SoundData> data_;
    double startMs_;
    int loopsLeft_;
    Ref<SoundTransform> transform_;
    State state_ = State::Idle;
    double segmentStart_ = 0;  // the position at `anchor_`
    double anchor_ = 0;        // the clock's elapsed time when the position was segmentStart_
    double pos_ = 0;           // the position while not moving
    Clock::Id timer_ = 0;
    std::unique_ptr<AudioOutput> output_;
    Ref<SoundChannel> selfHold_;
};

}  // namespace rt
