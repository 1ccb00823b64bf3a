// The sound service on the virtual clock: volumes ramp 0.1 every 100 ms, pauses fade out and keep
// the position, segments stop at their end, loops restart, the background silences, and ids that
// were never added are answered quietly. The sounds are silent WAVE files; nothing is heard.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/Stage.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "soundPlayer/SoundEventDispatcher.h"
#include "soundPlayer/SoundPlayer.h"
#include "soundPlayer/SoundPlayerEvent.h"
#include "support/QStringPrinter.h"
#include "support/SoundTestSupport.h"

namespace {

// Tests that need a second sound use kId + 1, and TearDown removes just these two ids.
constexpr uint32_t kId = 7;

// Collects the player's events as strings made of the type and the sound id, so a test can compare
// kinds and order in one list. SoundPlayer is static and outlives each test, which is why TearDown
// has to undo sounds, listeners and muting.
struct SoundPlayerTest : ::testing::Test {
    // One stage serves all tests of the process, so each setUp call gets the same object.
    static rt::Stage* stage() {
        static rt::Ref<rt::Stage> s = rt::make<rt::Stage>();
        return s.get();
    }

    QStringList events;
    // Runs parallel to types: the handle at index i belongs to the type at index i, and TearDown
    // relies on this pairing.
    std::vector<rt::EventDispatcher::Handle> handles;
    const QStringList types{SoundPlayerEvent::PLAYED, SoundPlayerEvent::PAUSED, SoundPlayerEvent::STOPED,
                            SoundPlayerEvent::LOADED, SoundPlayerEvent::WORD_COMPLETED};

    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        SoundPlayer::setUp(stage(), true, false);
        for (const QString& type : types)
            handles.push_back(SoundPlayer::eventsDispatch->addEventListener(type, [this](rt::Event& e) {
                // The cast relies on listening only to the types listed above, which the player
                // sends as SoundPlayerEvent.
                auto& s = static_cast<SoundPlayerEvent&>(e);
                events << e.type() + u' ' + QString::number(s.SoundID);
            }));
    }
    void TearDown() override {
        for (uint32_t id : {kId, kId + 1}) SoundPlayer::removeSound(id);
        // The listeners capture this fixture, so they must be gone before it is destroyed, or a
        // later event would reach a dead object.
        for (size_t i = 0; i < handles.size(); ++i)
            SoundPlayer::eventsDispatch->removeEventListener(types[int(i)], handles[i]);
        // Brings back the foreground and lifts a mute set by hand, since the background test ends
        // with both having been changed.
        rt::NativeApplication::nativeApplication()->activate();
        SoundPlayer::activateAll();
        rt::SoundMixer::stopAll();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }

    /// Registers a silent sound of `ms` and waits until it is loaded.
    void added(uint32_t id, int ms, bool loop = false, double volume = 1) {
        SoundPlayer::addSound(soundtest::silentWave(QStringLiteral("s%1.wav").arg(ms), ms), id, loop, volume);
        // The length reads 0 until the sound is loaded, so a positive value marks the end of
        // loading. A failed ASSERT leaves only this helper, and the test body would carry on.
        ASSERT_TRUE(soundtest::pumpUntil([id] { return SoundPlayer::getMusicTime(id) > 0; }));
        // Drops whatever was recorded during loading, so tests see only the events they cause.
        events.clear();
    }
    static void ticks(int n) { rt::Clock::advance(n * SoundPlayer::timSpeed); }
    // Without a channel the answer is NaN, which fails every comparison made with it, so a missing
    // channel cannot pass as silence.
    static double volumeOf(uint32_t id) {
        auto ch = SoundPlayer::getSoundChannle(id);
        return ch ? ch->soundTransform()->volume : NAN;
    }
    QString event(const QString& type, uint32_t id = kId) const { return type + u' ' + QString::number(id); }
};

}  // namespace

TEST_F(SoundPlayerTest, IdsThatWereNeverAddedAreAnsweredQuietly) {
    const uint32_t none = 999;
    SoundPlayer::play(none, true);
    SoundPlayer::pause(none);
    SoundPlayer::volumeContril(none, 0.5);
    SoundPlayer::removeSound(none);
    EXPECT_TRUE(events.isEmpty());
    // An unknown id answers -1 here, which sets it apart from a known sound whose volume is 0. The
    // other numeric queries answer 0.
    EXPECT_EQ(SoundPlayer::getVolume(none), -1);
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(none));
    EXPECT_EQ(SoundPlayer::getPlayedPrecent(none), 0);
    EXPECT_EQ(SoundPlayer::getMusicTime(none), 0);
    EXPECT_EQ(SoundPlayer::getLoadedSoundPrecent(none), 0);
    EXPECT_FALSE(SoundPlayer::getSoundChannle(none));
    EXPECT_EQ(SoundPlayer::getMusicTarget(none), QString());
}

TEST_F(SoundPlayerTest, AnAddedSoundWaitsPausedAndFadesInOverASecondOncePlayed) {
    added(kId, 10000);
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(kId));
    EXPECT_DOUBLE_EQ(SoundPlayer::getMusicTime(kId), 10000);
    EXPECT_DOUBLE_EQ(SoundPlayer::getLoadedSoundPrecent(kId), 1);
    EXPECT_TRUE(SoundPlayer::getMusicTarget(kId).endsWith(QStringLiteral("s10000.wav")));
    // Time alone must not start an added sound, so there is still no channel after three ticks.
    ticks(3);
    EXPECT_FALSE(SoundPlayer::getSoundChannle(kId));

    SoundPlayer::play(kId);
    // PLAYED is sent by the play call itself and once more on the next tick, when the channel
    // really starts.
    EXPECT_EQ(events, QStringList{event(SoundPlayerEvent::PLAYED)});
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(kId));
    ticks(1);
    EXPECT_EQ(events.size(), 2);  // the start
    EXPECT_NEAR(volumeOf(kId), 0.1, 1e-9);
    ticks(8);
    EXPECT_LT(volumeOf(kId), 1);
    // These make twelve ticks, or 1200 ms. With a start inside the first 100 ms, 1100 to 1200 ms
    // of the 10000 have played, a fraction between 0.11 and 0.12.
    ticks(3);
    EXPECT_DOUBLE_EQ(volumeOf(kId), 1);
    // Started on the first tick after play, somewhere in its first 100 ms.
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kId), 0.115, 0.0051);
}

TEST_F(SoundPlayerTest, PlayingNowStartsAtFullVolumeAndAPlayingSoundIsOnlyUnpaused) {
    added(kId, 10000, false, 0.6);
    SoundPlayer::play(kId, true);
    // Playing at once sends both events within the call, without a tick. The second play below
    // finds a running channel and sends just one.
    EXPECT_EQ(events, QStringList({event(SoundPlayerEvent::PLAYED), event(SoundPlayerEvent::PLAYED)}));
    EXPECT_DOUBLE_EQ(volumeOf(kId), 0.6);
    events.clear();
    SoundPlayer::play(kId, true);
    EXPECT_EQ(events, QStringList{event(SoundPlayerEvent::PLAYED)});
}

TEST_F(SoundPlayerTest, APauseFadesOutKeepsThePositionAndPlayResumesFromIt) {
    added(kId, 10000);
    SoundPlayer::play(kId, true);
    ticks(20);  // two seconds in
    events.clear();

    SoundPlayer::pause(kId);
    EXPECT_EQ(events, QStringList{event(SoundPlayerEvent::PAUSED)});
    // Nine steps of 0.1 bring the volume from 1 to about 0.1, so the sound is still audible; the
    // next ticks end the fade and stop the channel.
    ticks(9);
    EXPECT_GT(volumeOf(kId), 0);
    ticks(3);
    EXPECT_EQ(events, QStringList({event(SoundPlayerEvent::PAUSED), event(SoundPlayerEvent::STOPED)}));
    const double kept = SoundPlayer::getPlayedPrecent(kId);
    // Playback goes on during the fade: two seconds before the pause plus about one second of
    // fading make more than 0.3 of the ten seconds.
    EXPECT_GT(kept, 0.3);
    ticks(10);
    EXPECT_DOUBLE_EQ(SoundPlayer::getPlayedPrecent(kId), kept);

    SoundPlayer::play(kId);
    ticks(1);
    EXPECT_NEAR(volumeOf(kId), 0.1, 1e-9);
    ticks(10);
    // Measured from the kept position, so a restart from the beginning, at about 0.1, would miss
    // the expected value of at least 0.39.
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kId), kept + 0.095, 0.0051);
}

TEST_F(SoundPlayerTest, TheTargetVolumeIsClampedAndTheRampSteppedTowardsIt) {
    added(kId, 10000, false, 0.5);
    SoundPlayer::volumeContril(kId, 1.7);
    EXPECT_DOUBLE_EQ(SoundPlayer::getVolume(kId), 1);
    SoundPlayer::volumeContril(kId, -1);
    EXPECT_DOUBLE_EQ(SoundPlayer::getVolume(kId), 0);

    SoundPlayer::volumeContril(kId, 0.5);
    SoundPlayer::play(kId, true);
    SoundPlayer::volumeContril(kId, 0.35);
    std::vector<double> steps;
    // From 0.5 towards 0.35 the volume goes to 0.4 and then past the target to 0.3. The remaining
    // 0.05 is less than a full step, so the third tick lands on 0.35 and the fourth stays there.
    for (int i = 0; i < 4; ++i) {
        ticks(1);
        steps.push_back(volumeOf(kId));
    }
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_NEAR(steps[0], 0.4, 1e-9);
    EXPECT_NEAR(steps[1], 0.3, 1e-9);
    EXPECT_NEAR(steps[2], 0.35, 1e-9);
    EXPECT_NEAR(steps[3], 0.35, 1e-9);
}

TEST_F(SoundPlayerTest, ASegmentStartsAtItsFractionAndStopsAtItsEnd) {
    added(kId, 10000);
    // The segment runs from 5000 to 7500 ms, which is 25 ticks. Nothing may happen in the first
    // 24, and two more are enough to pass the end.
    SoundPlayer::play(kId, true, true, 0.5, false, 0.75);
    EXPECT_DOUBLE_EQ(SoundPlayer::getPlayedPrecent(kId), 0.5);
    events.clear();
    ticks(24);
    EXPECT_TRUE(events.isEmpty());
    ticks(2);
    EXPECT_EQ(events, QStringList({event(SoundPlayerEvent::STOPED), event(SoundPlayerEvent::PAUSED),
                                   event(SoundPlayerEvent::WORD_COMPLETED)}));
    // The end is noticed on a tick, so the position may be off by about 100 ms, or 0.01 of the
    // length.
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kId), 0.75, 0.011);
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(kId));
}

TEST_F(SoundPlayerTest, ASeekBeforeTheSoundIsLoadedStartsAtItsBeginning) {
    // Added directly, because the added() helper would wait for loading and remove the case under
    // test.
    SoundPlayer::addSound(soundtest::silentWave(QStringLiteral("early.wav"), 4000), kId, false, 1);
    SoundPlayer::play(kId, true, true, 0.5);
    EXPECT_EQ(SoundPlayer::getPlayedPrecent(kId), 0);
    ASSERT_TRUE(soundtest::pumpUntil([] { return SoundPlayer::getMusicTime(kId) > 0; }));
    EXPECT_LT(SoundPlayer::getPlayedPrecent(kId), 0.05);
}

TEST_F(SoundPlayerTest, AddingAnIdAgainStopsAndReplacesTheFirstSound) {
    added(kId, 10000);
    SoundPlayer::play(kId, true);
    events.clear();
    SoundPlayer::addSound(soundtest::silentWave(QStringLiteral("other.wav"), 2000), kId, false, 0.3);
    // The old sound is ended inside addSound, with no fade and no tick in between.
    EXPECT_EQ(events, QStringList({event(SoundPlayerEvent::STOPED), event(SoundPlayerEvent::PAUSED)}));
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(kId));
    EXPECT_DOUBLE_EQ(SoundPlayer::getVolume(kId), 0.3);
    EXPECT_TRUE(SoundPlayer::getMusicTarget(kId).endsWith(QStringLiteral("other.wav")));
}

TEST_F(SoundPlayerTest, ALoopRestartsAtItsEndAndAnotherSoundRestsPausedThere) {
    added(kId, 500, true);
    added(kId + 1, 500, false);
    SoundPlayer::play(kId, true);
    SoundPlayer::play(kId + 1, true);
    events.clear();
    ticks(7);
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(kId));
    // After 700 ms a 500 ms loop is 200 ms into its second round, and 200 / 500 is 0.4.
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kId), 0.4, 0.01);
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(kId + 1));
    EXPECT_DOUBLE_EQ(SoundPlayer::getPlayedPrecent(kId + 1), 1);
    EXPECT_TRUE(events.contains(event(SoundPlayerEvent::STOPED, kId + 1)));
    EXPECT_FALSE(events.contains(event(SoundPlayerEvent::STOPED, kId)));
}

TEST_F(SoundPlayerTest, ReTriggeringLetsTheEarlierPlayRunOutUnnoticed) {
    added(kId, 10000);
    SoundPlayer::play(kId, true, true, 0, false, 0);
    ticks(5);
    // Keeps hold of the first channel, which getSoundChannle no longer returns after the second
    // play.
    const auto first = SoundPlayer::getSoundChannle(kId);
    SoundPlayer::play(kId, true, true, 0, false, 0);
    const auto second = SoundPlayer::getSoundChannle(kId);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_DOUBLE_EQ(second->position(), 0);
}

TEST_F(SoundPlayerTest, TheBackgroundMutesAtOnceStopsSilentSoundsAndTheFrontResumesThem) {
    added(kId, 10000);
    SoundPlayer::play(kId, true);
    ticks(10);
    auto* app = rt::NativeApplication::nativeApplication();

    app->deactivate();
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform()->volume, 0);
    // The mixer is silent at once, but the channel's own volume still ramps down. Ten steps bring
    // it from 1 to 0, and fourteen ticks leave room for the stop that follows.
    ticks(14);
    EXPECT_TRUE(events.contains(event(SoundPlayerEvent::STOPED)));
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(kId));  // stopped for the background, not paused
    const double kept = SoundPlayer::getPlayedPrecent(kId);
    ticks(20);
    EXPECT_DOUBLE_EQ(SoundPlayer::getPlayedPrecent(kId), kept);

    app->activate();
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform()->volume, 1);
    // The sound resumes by fading in again: two ticks give 0.2, not the full volume.
    ticks(2);
    EXPECT_NEAR(volumeOf(kId), 0.2, 1e-9);
    EXPECT_GT(SoundPlayer::getPlayedPrecent(kId), kept);

    // Muted by hand first, the front leaves it muted.
    SoundPlayer::deactiveAll();
    // A full trip to the background and back must not lift the mute made by hand, so the mixer
    // volume stays 0.
    app->deactivate();
    app->activate();
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform()->volume, 0);
}
