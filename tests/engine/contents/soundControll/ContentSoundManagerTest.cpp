// The page music over the sound player's two music channels, with silent files on the virtual
// clock: the home page's music at start, cross-fades between pages, the same music kept, the
// stored preference, and the music going on after every other sound is stopped.
#include <gtest/gtest.h>

#include "contents/Contents.h"
#include "contents/PageData.h"
#include "contents/soundControll/ContentSoundManager.h"
#include "runtime/display/Stage.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/time/Clock.h"
#include "soundPlayer/SoundPlayer.h"
#include "support/QStringPrinter.h"
#include "support/SoundTestSupport.h"

namespace {

// Short names for the two music channels, which take turns: one carries the current music while
// the other is spare.
constexpr uint32_t kA = ContentSoundManager::MusicID, kB = ContentSoundManager::MusicID2;

// Fixture around static state: the manager, the player and the content store outlive a test, so
// SetUp and TearDown put them back by hand. Files load in real time through the event loop, but
// playing and fading follow the virtual clock, which moves just when a test advances it.
struct ContentSoundManagerTest : ::testing::Test {
    // Both files last 20 seconds, longer than a test plays them, so music doesn't end by itself.
    // One second is 1 / 20 = 0.05 of the file.
    const QString homeMusic = soundtest::silentWave(QStringLiteral("home-music.wav"), 20000);
    const QString otherMusic = soundtest::silentWave(QStringLiteral("other-music.wav"), 20000);

    // Created on first use and kept for the whole run, so the tests share one stage.
    static rt::Stage* stage() {
        static rt::Ref<rt::Stage> s = rt::make<rt::Stage>();
        return s.get();
    }
    static rt::SharedObject& preference() {
        static rt::Ref<rt::SharedObject> so = rt::SharedObject::getLocal(QStringLiteral("lastMusicState"), QStringLiteral("/"));
        return *so;
    }

    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        // The reset must come before the home page is added, as it would otherwise throw that page
        // away.
        Contents::reset();
        auto home = rt::make<PageData>();
        home->id = Contents::homeID;
        home->musicURL = homeMusic;
        // Not 1, the volume used when none is given, so a test can see that the page's own volume
        // was applied.
        home->musicVolume = 0.8;
        Contents::addSinglePageData(home);
        // The file path is the same in each test, so a value left by the previous one would make
        // the home music look as if it were already playing and set-up would not start it.
        ContentSoundManager::lastPlayingMusic = QString();
        preference().clear();
    }
    void TearDown() override {
        // The sounds are taken from the player before the mixer is stopped and the store emptied,
        // so the next test begins with free channels.
        for (uint32_t id : {kA, kB, ContentSoundManager::EffectsID}) SoundPlayer::removeSound(id);
        rt::SoundMixer::stopAll();
        Contents::reset();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }

    // A music time above 0 is taken as the sign that the file is loaded. Tests wait for this
    // before moving the clock, since time advanced earlier would not be spent playing.
    static bool loaded(uint32_t id) {
        return soundtest::pumpUntil([id] { return SoundPlayer::getMusicTime(id) > 0; });
    }
    static void seconds(double s) { rt::Clock::advance(s * 1000); }
    // Gives -1 when the id has no channel, which keeps that case apart from a channel faded down
    // to 0.
    static double volumeOf(uint32_t id) {
        auto ch = SoundPlayer::getSoundChannle(id);
        return ch ? ch->soundTransform()->volume : -1;
    }
    static bool sounding(uint32_t id) {
        auto ch = SoundPlayer::getSoundChannle(id);
        return ch && ch->isPlaying();
    }
};

}  // namespace

TEST_F(ContentSoundManagerTest, TheFirstStartPlaysTheHomeMusicAndRemembersThatMusicIsWanted) {
    ContentSoundManager::setUp(stage());
    EXPECT_EQ(ContentSoundManager::lastPlayingMusic, homeMusic);
    EXPECT_EQ(ContentSoundManager::currentSoundId, kB);  // the music went on the spare channel, then they swapped
    EXPECT_EQ(ContentSoundManager::otherSoundId, kA);
    // SetUp cleared the preference, so with nothing stored music counts as wanted, and that choice
    // is written down.
    EXPECT_TRUE(preference().data()->get(QStringLiteral("state")).toBoolean());
    ASSERT_TRUE(loaded(kB));
    // A second and a half is enough for the fade-in to finish at the home page's 0.8.
    seconds(1.5);
    EXPECT_TRUE(sounding(kB));
    EXPECT_NEAR(volumeOf(kB), 0.8, 1e-9);
    EXPECT_TRUE(ContentSoundManager::MusicIsPlaying());
}

TEST_F(ContentSoundManagerTest, TheFirstMusicPlaysWhateverTheStoredPreference) {
    // Stored before set-up, as a previous session in which the music was switched off would leave
    // it.
    preference().data()->set(QStringLiteral("state"), false);
    ContentSoundManager::setUp(stage());
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(kB));
    // Playing the first music does not overwrite the stored choice.
    EXPECT_FALSE(preference().data()->get(QStringLiteral("state")).toBoolean());
}

TEST_F(ContentSoundManagerTest, TheSameOrNoMusicGoesOnAtTheNextPagesVolume) {
    ContentSoundManager::setUp(stage());
    ASSERT_TRUE(loaded(kB));
    seconds(2);
    // Keeping the channel object lets the test tell music that goes on from the same file started
    // again, which would have a new channel.
    const auto channel = SoundPlayer::getSoundChannle(kB);

    // The same file is recognised by its path, so just the volume moves, from 0.8 to 0.4, within
    // one second.
    ContentSoundManager::changeMainMusic(homeMusic, 0.4);
    seconds(1);
    EXPECT_EQ(SoundPlayer::getSoundChannle(kB), channel);
    EXPECT_NEAR(volumeOf(kB), 0.4, 1e-9);

    ContentSoundManager::changeMainMusic();  // a page without music: volume 1
    seconds(1);
    EXPECT_EQ(SoundPlayer::getSoundChannle(kB), channel);
    EXPECT_NEAR(volumeOf(kB), 1, 1e-9);
    EXPECT_EQ(ContentSoundManager::currentSoundId, kB);
}

TEST_F(ContentSoundManagerTest, NewMusicFadesInOnTheSpareChannelWhileTheOldFadesOut) {
    ContentSoundManager::setUp(stage());
    ASSERT_TRUE(loaded(kB));
    seconds(2);

    ContentSoundManager::changeMainMusic(otherMusic, 0.5);
    // The two ids swap as soon as the music changes, before the new file is loaded, so code that
    // reads the current id at once already gets the new channel.
    EXPECT_EQ(ContentSoundManager::currentSoundId, kA);
    EXPECT_EQ(SoundPlayer::getMusicTarget(kA), otherMusic);
    // The old channel counts as paused from the moment its fade-out begins, although it can still
    // be heard; the paused state alone therefore does not mean silence.
    EXPECT_TRUE(SoundPlayer::getStatuse_pause(kB));
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(kA));
    ASSERT_TRUE(loaded(kA));
    seconds(0.5);
    EXPECT_TRUE(sounding(kA));
    EXPECT_TRUE(sounding(kB));  // still fading out
    // Two seconds after loading both fades are over: the new music stands at its 0.5 and the old
    // channel has stopped.
    seconds(1.5);
    EXPECT_NEAR(volumeOf(kA), 0.5, 1e-9);
    EXPECT_FALSE(sounding(kB));
}

TEST_F(ContentSoundManagerTest, AfterAPauseNewMusicIsRegisteredButStaysSilent) {
    ContentSoundManager::setUp(stage());
    // Pausing also stores that music is not wanted, and this is what keeps the next page's music
    // quiet.
    ContentSoundManager::pauseMusic();
    EXPECT_FALSE(preference().data()->get(QStringLiteral("state")).toBoolean());
    EXPECT_FALSE(ContentSoundManager::MusicIsPlaying());

    ContentSoundManager::changeMainMusic(otherMusic, 1);
    // The new file is still put on the spare channel, so a later start has the right music ready.
    EXPECT_EQ(SoundPlayer::getMusicTarget(kA), otherMusic);
    EXPECT_FALSE(ContentSoundManager::MusicIsPlaying());

    // Starting takes no file: it resumes what is registered on the current channel and stores the
    // preference again.
    ContentSoundManager::startMusic();
    EXPECT_TRUE(ContentSoundManager::MusicIsPlaying());
    EXPECT_TRUE(preference().data()->get(QStringLiteral("state")).toBoolean());
}

TEST_F(ContentSoundManagerTest, StoppingOtherSoundsLetsTheMusicGoOnFromWhereItWas) {
    ContentSoundManager::setUp(stage());
    ASSERT_TRUE(loaded(kB));
    seconds(5);
    SoundPlayer::addSound(soundtest::silentWave(QStringLiteral("tone.wav"), 20000), ContentSoundManager::EffectsID,
                          false, 1);
    ASSERT_TRUE(loaded(ContentSoundManager::EffectsID));
    SoundPlayer::play(ContentSoundManager::EffectsID, true);
    // Read before the other sounds are stopped: about 5 of 20 seconds have played, so roughly
    // 0.25, well clear of the 0.2 asked for. A restart from the beginning could not be mistaken
    // for this position.
    const double at = SoundPlayer::getPlayedPrecent(kB);
    ASSERT_GT(at, 0.2);

    ContentSoundManager::killOtherSounds();
    EXPECT_FALSE(sounding(ContentSoundManager::EffectsID));
    // The music has to be loaded again before its position is read, as stopping the sounds affects
    // its channel too.
    ASSERT_TRUE(loaded(kB));
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kB), at, 0.001);
    seconds(1);
    EXPECT_TRUE(sounding(kB));
    // One more second of 20 adds 0.05, which shows that the music really moves on and does not
    // just report its old position.
    EXPECT_NEAR(SoundPlayer::getPlayedPrecent(kB), at + 0.05, 0.001);
    EXPECT_TRUE(ContentSoundManager::MusicIsPlaying());
}

TEST_F(ContentSoundManagerTest, ASecondSetUpResetsTheChannelsWithoutRestartingTheMusic) {
    ContentSoundManager::setUp(stage());
    ASSERT_TRUE(loaded(kB));
    seconds(2);
    const auto channel = SoundPlayer::getSoundChannle(kB);
    ContentSoundManager::setUp(stage());
    // The first set-up started the music on the spare channel and swapped the ids. The second puts
    // them back to their starting values and, finding the home music already the last one played,
    // makes no swap, so the music goes on under the id now called the other one.
    EXPECT_EQ(ContentSoundManager::currentSoundId, kA);
    EXPECT_EQ(ContentSoundManager::otherSoundId, kB);
    EXPECT_EQ(SoundPlayer::getSoundChannle(kB), channel);
    EXPECT_TRUE(sounding(kB));
}
