/*
 * Plays one run of a sound by the clock: the position is worked out from an anchor time, and a
 * single timer, set for where the decoded samples end, decides whether to loop, wait or finish.
 * start sets both, soundChanged sets the timer again as the sound grows, and reachEnd or stop
 * settles the position and lets go. The audio output, if there is one, runs beside this and does
 * not steer the timing.
 */
#include "runtime/media/SoundChannel.h"

#include <algorithm>

#include "runtime/media/AudioOutput.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/SoundData.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/system/Log.h"

namespace rt {

SoundChannel::SoundChannel(std::shared_ptr<SoundData> data, double startMs, int loops, Ref<SoundTransform> transform)
    : data_(std::move(data)), startMs_(startMs > 0 ? startMs : 0), loopsLeft_(std::max(0, loops)),
      transform_(transform ? transform->clone() : make<SoundTransform>()) {}

SoundChannel::~SoundChannel() {
    Clock::cancel(timer_);
    SoundMixer::untrack(this);
}

void SoundChannel::start() {
    segmentStart_ = startMs_;
    anchor_ = Clock::elapsed();
    state_ = State::Playing;
    // The channel holds itself, so it plays on when no caller keeps it; letGo ends that.
    selfHold_ = Ref<SoundChannel>(this);
    SoundMixer::track(this);
    if (MediaBackend::hasAudioOutput()) {
        output_ = std::make_unique<AudioOutput>(data_, SoundData::msToFrames(startMs_), loopsLeft_);
        applyGains();
        output_->open();
    }
    arm();
}

double SoundChannel::position() const {
    if (state_ != State::Playing) return pos_;
    const double available = data_->lengthMs();
    const double ran = std::max(0.0, Clock::elapsed() - anchor_);
    // The clock may run past the samples of a loading sound, so the position stops at what is
    // decoded.
    return std::max(segmentStart_, std::min(segmentStart_ + ran, available));
}

void SoundChannel::arm() {
    Clock::cancel(timer_);
    // Anchor 200, segment start 1000 and length 5000 give an end at 200 + 4000 = 4200.
    const double end = anchor_ + (data_->lengthMs() - segmentStart_);
    timer_ = Clock::scheduleAt(std::max(end, anchor_), [this, end] { reachEnd(end); });
}

void SoundChannel::reachEnd(double at) {
    timer_ = 0;
    // letGo drops the channel's hold on itself, and the event is still to be sent after it.
    Ref<SoundChannel> keep(this);
    const double available = data_->lengthMs();
    if (!data_->complete()) {
        // The sound is still loading: wait where its samples end until more arrive.
        pos_ = std::max(segmentStart_, available);
        state_ = State::Waiting;
        return;
    }
    // With no samples after the start point a loop would take no time, so none is run.
    if (loopsLeft_ > 0 && available > startMs_) {
        --loopsLeft_;
        segmentStart_ = startMs_;
        anchor_ = at;  // the loop starts when the last one ended, not when the clock got here
        arm();
        return;
    }
    pos_ = available;
    state_ = State::Finished;
    output_.reset();
    letGo();
    dispatchEvent(make<Event>(Event::SOUND_COMPLETE));
}

void SoundChannel::soundChanged() {
    if (state_ == State::Waiting) {
        if (data_->lengthMs() <= pos_ && !data_->complete()) return;
        segmentStart_ = pos_;
        anchor_ = Clock::elapsed();
        state_ = State::Playing;
        arm();
    } else if (state_ == State::Playing) {
        arm();
    }
}

Ref<SoundTransform> SoundChannel::soundTransform() const { return transform_->clone(); }

void SoundChannel::setSoundTransform(const Ref<SoundTransform>& transform) {
    if (!transform) return;
    transform_ = transform->clone();
    applyGains();
}

void SoundChannel::applyGains() {
    if (output_) output_->setGains(transform_->leftGain(), transform_->rightGain());
}

void SoundChannel::stop() {
    if (!isPlaying()) return;
    // Must come before the state changes: position() answers pos_ once the channel is not Playing.
    pos_ = position();
    Clock::cancel(timer_);
    timer_ = 0;
    state_ = State::Stopped;
    output_.reset();
    letGo();
}

void SoundChannel::letGo() {
    SoundMixer::untrack(this);
    selfHold_ = nullptr;  // may be the last hold: callers keep their own
}

}  // namespace rt
