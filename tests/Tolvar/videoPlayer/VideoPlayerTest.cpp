/*
 * Drives myVideoPlayer through real clips and mouse presses on a stage and checks its controls,
 * picture size, seeking and sleep behaviour. The stream, the picture and its box are static
 * members, so they outlive a single player and are closed in TearDown. The play button becomes
 * visible only once metadata has arrived, and the tests wait for that before they press anything.
 * Its frame then tells the state: 2 while playing, 1 while paused. Clips run in real time, so
 * results are awaited with a condition instead of read at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../videoShow/VideoShowTestSupport.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/SoundTransform.h"
#include "runtime/media/Video.h"
#include "runtime/system/NativeApplication.h"
#include "support/LiveObjectCheck.h"
#include "support/QStringPrinter.h"
#include "videoPlayer/myVideoPlayer.h"

namespace {

QString idleMode() { return rt::NativeApplication::nativeApplication()->systemIdleMode(); }

// The player at half size at the stage's top-left corner: its controls strip lies between y 285
// and 360 of the stage, the play button at its left end, the sound button at its right end.
struct VideoPlayerTest : testenv::LiveObjectCheck, ::testing::Test {
    rt::Ref<rt::Stage> stage = videotest::stage();
    rt::Ref<myVideoPlayer> player;

    // The art is loaded once for the whole suite, before the first player is built.
    static void SetUpTestSuite() { ASSERT_TRUE(rt::ArtLibrary::loadDefault()); }
    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        player = rt::make<myVideoPlayer>();
        player->setScaleX(0.5);
        player->setScaleY(0.5);
        stage->addChild(player.get());
        rt::Clock::advance(0);  // the stage tells the new player that it has no video plane
    }
    void TearDown() override {
        stage->removeChildren();
        player = nullptr;
        // Called on the class, since the static stream does not go away with the player released
        // just above.
        myVideoPlayer::close();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
    void press(double x, double y) {
        stage->sendMouseDown(x, y);
        stage->sendMouseUp(x, y);
    }
    // The y of 322 is about the middle of the controls strip, which spans 285 to 360.
    void pressPlay() { press(37, 322); }
    void pressSound() { press(602, 322); }
    bool started() {
        return videotest::waitFor([&] { return player->playBTN->visible(); });
    }
};

}  // namespace

TEST_F(VideoPlayerTest, TheVideoIsFittedWholeAndTheControlsShowWithItsMetadata) {
    EXPECT_FALSE(player->playBTN->visible());
    EXPECT_FALSE(player->seekLine->visible());
    myVideoPlayer::backGround->setWidth(600);
    myVideoPlayer::backGround->setHeight(600);
    myVideoPlayer::playeMyVideo(videotest::clip(u"wide.avi"_qs, 2, 1280, 720));
    EXPECT_EQ(idleMode(), rt::SystemIdleMode::KEEP_AWAKE);
    ASSERT_TRUE(started());
    // The width limits the picture: 600 / 1280 is 0.46875, and 720 times that is 337.5. The 262.5
    // left over in the height is split evenly, which puts the picture at y 131.25.
    EXPECT_DOUBLE_EQ(myVideoPlayer::vid_width, 600);
    EXPECT_DOUBLE_EQ(myVideoPlayer::vid_height, 337.5);
    EXPECT_DOUBLE_EQ(myVideoPlayer::vid->x(), 0);
    EXPECT_DOUBLE_EQ(myVideoPlayer::vid->y(), 131.25);
    EXPECT_EQ(player->playBTN->currentFrame(), 2);
    EXPECT_EQ(player->soundBTN->currentFrame(), 1);
    EXPECT_TRUE(player->seek->visible());
}

// Metadata without a width or height (some streams tell only their duration) keeps the picture
// whole and in the box instead of sizing it from nothing.
TEST_F(VideoPlayerTest, MetadataWithoutASizeKeepsThePictureWholeInTheBox) {
    myVideoPlayer::backGround->setWidth(600);
    myVideoPlayer::backGround->setHeight(600);
    myVideoPlayer::playeMyVideo(videotest::clip(u"sizeless.avi"_qs, 2, 640, 480));
    ASSERT_TRUE(started());
    // In the "width" round only the height is given, in the "both" round neither is. The handler
    // is called directly, after the clip's own complete metadata has already been applied.
    for (const char* missing : {"width", "both"}) {
        SCOPED_TRACE(missing);
        auto meta = rt::make<rt::Object>();
        meta->set(QStringLiteral("duration"), rt::Value(2));
        if (QLatin1String(missing) == QLatin1String("width")) meta->set(QStringLiteral("height"), rt::Value(480));
        player->onMetaData(rt::Value(meta));
        EXPECT_TRUE(std::isfinite(myVideoPlayer::vid_width) && std::isfinite(myVideoPlayer::vid_height));
        EXPECT_GT(myVideoPlayer::vid_width, 0);
        EXPECT_GT(myVideoPlayer::vid_height, 0);
        // The small margin allows for rounding when the picture is scaled to exactly the box size.
        EXPECT_LE(myVideoPlayer::vid_width, 600 + 1e-9);
        EXPECT_LE(myVideoPlayer::vid_height, 600 + 1e-9);
        EXPECT_DOUBLE_EQ(myVideoPlayer::vid->width(), myVideoPlayer::vid_width);
        EXPECT_DOUBLE_EQ(myVideoPlayer::vid->x(), myVideoPlayer::backGround->x() + (600 - myVideoPlayer::vid_width) / 2) << "centred";
        EXPECT_EQ(player->playBTN->currentFrame(), 2) << "the controls show all the same";
    }
}

TEST_F(VideoPlayerTest, PlayWithLessThanTwoSecondsLeftStartsAgainOtherwiseItResumes) {
    myVideoPlayer::playeMyVideo(videotest::clip(u"ten.avi"_qs, 10));
    ASSERT_TRUE(started());
    // The clip plays in real time, so on a busy machine it may be well past where it started
    // before the test looks: a restart is told by playing short of the sought time, a resume by
    // playing from it on.
    struct Case {
        // In the ten second clip, 9 leaves one second and starts again, while 7 leaves three and
        // resumes.
        double at;
        bool restarts;
    } cases[] = {{9, true}, {7, false}};
    for (const Case& c : cases) {
        // The player is running at the top of each round: from the start in the first, and from
        // the press that ended the previous one in the second.
        pressPlay();  // pause
        EXPECT_EQ(player->playBTN->currentFrame(), 1);
        EXPECT_EQ(idleMode(), rt::SystemIdleMode::NORMAL);
        myVideoPlayer::ns->seek(c.at);
        // A seek takes effect later, so the stream must have arrived before the press, which
        // decides by the time that is left.
        ASSERT_TRUE(videotest::waitFor([&] { return std::abs(myVideoPlayer::ns->time() - c.at) < 0.05; }));
        pressPlay();
        EXPECT_EQ(player->playBTN->currentFrame(), 2);
        EXPECT_EQ(idleMode(), rt::SystemIdleMode::KEEP_AWAKE);
        EXPECT_TRUE(videotest::waitFor([&] {
            const double t = myVideoPlayer::ns->time();
            const bool playing = player->playBTN->currentFrame() == 2;
            // For 9 a restart shows as a time below 7; for 7 a resume shows as at least 6.95.
            // Frame 2 is required as well, because reaching the end of the clip also pauses the
            // player.
            return playing && (c.restarts ? t < c.at - 2 : t >= c.at - 0.05);
        }, 3000)) << "from " << c.at << " s: at " << myVideoPlayer::ns->time();
    }
}

TEST_F(VideoPlayerTest, TheKnobFollowsThePointerWithinTheBarAndSeeksToWholeSeconds) {
    myVideoPlayer::playeMyVideo(videotest::clip(u"knob.avi"_qs, 10));
    ASSERT_TRUE(started());
    pressPlay();  // paused: the knob moves only by the drag
    // These are the player's own coordinates. The player is drawn at half size, so the bar's
    // middle, the sum halved, is halved once more to get the stage position for the press.
    const double barLeft = player->seekLine->x();
    const double barRight = barLeft + player->seekLine->width();

    // Press on the bar at its middle, then drag past its right end.
    stage->sendMouseDown((barLeft + barRight) / 4, 322);
    stage->sendMouseMove(760, 322);
    rt::Clock::advance(40);
    EXPECT_DOUBLE_EQ(player->seek->x(), barRight);
    // The right end of the bar does not seek to the very end: the ten second clip goes to 10 - 1 =
    // 9.
    EXPECT_TRUE(videotest::waitFor([&] { return std::abs(myVideoPlayer::ns->time() - 9) < 0.05; }))
        << "duration - 1, floored: " << myVideoPlayer::ns->time();
    stage->sendMouseMove(-50, 322);
    rt::Clock::advance(40);
    EXPECT_DOUBLE_EQ(player->seek->x(), barLeft);
    // Releasing outside the bar must still end the drag.
    stage->sendMouseUp(-50, 322);
    EXPECT_FALSE(player->seeking);
}

TEST_F(VideoPlayerTest, AtTheEndThePlayerPausesAndLetsTheDeviceSleep) {
    myVideoPlayer::playeMyVideo(videotest::clip(u"end.avi"_qs, 1));
    ASSERT_TRUE(started());
    EXPECT_EQ(idleMode(), rt::SystemIdleMode::KEEP_AWAKE);
    // No button is pressed, so the change to frame 1 can come only from the clip running out.
    ASSERT_TRUE(videotest::waitFor([&] { return player->playBTN->currentFrame() == 1; }));
    EXPECT_EQ(idleMode(), rt::SystemIdleMode::NORMAL);
}

TEST_F(VideoPlayerTest, MutingAndUnmutingSwitchTheVolumeWhileTheVideoPlays) {
    myVideoPlayer::playeMyVideo(videotest::clip(u"mute.avi"_qs, 4));
    ASSERT_TRUE(started());
    pressSound();
    EXPECT_EQ(player->soundBTN->currentFrame(), 2);
    // Muting acts on the stream's volume and leaves playback alone, which the last check confirms.
    EXPECT_EQ(myVideoPlayer::ns->soundTransform()->volume, 0);
    pressSound();
    EXPECT_EQ(player->soundBTN->currentFrame(), 1);
    EXPECT_EQ(myVideoPlayer::ns->soundTransform()->volume, 1);
    EXPECT_EQ(player->playBTN->currentFrame(), 2) << "still playing";
}

TEST_F(VideoPlayerTest, RemovingThePlayerClosesTheStreamAndAMissingFileChangesNothing) {
    myVideoPlayer::playeMyVideo(videotest::clip(u"gone.avi"_qs, 4));
    ASSERT_TRUE(started());
    // A plain pointer without ownership, kept to tell whether the static stream has been replaced.
    rt::NetStream* playing = myVideoPlayer::ns.get();
    myVideoPlayer::playeMyVideo(testenv::storageRoot() + u"/no-such.avi"_qs);
    EXPECT_EQ(myVideoPlayer::ns.get(), playing);
    // Time moving past half a second shows that the stream was not stopped by the failed request.
    EXPECT_TRUE(videotest::waitFor([&] { return playing->time() > 0.5; })) << "the stream plays on";
    // The target name has to stay with the clip that is playing; its last eight characters are the
    // file name.
    EXPECT_EQ(myVideoPlayer::vid_target.right(8), u"gone.avi"_qs);

    stage->removeChild(player.get());
    EXPECT_EQ(idleMode(), rt::SystemIdleMode::NORMAL);
    EXPECT_EQ(playing->time(), 0) << "closed";
}

TEST_F(VideoPlayerTest, FramesBeforeAnyStreamDoNothing) {
    // Earlier tests may have left a stream in the static member, so it is closed and cleared to
    // get the state before any video.
    myVideoPlayer::close();
    myVideoPlayer::ns = nullptr;
    const double knob = player->seek->x();
    // Lets time pass for the player and then presses play, both without a stream; neither may fail
    // or move the knob.
    rt::Clock::advance(200);
    pressPlay();
    EXPECT_EQ(player->seek->x(), knob);
}
