/*
 * Checks the video view that picks between two ways of playing: a web view for MP4 and a stream
 * for other files. The web tests read the page's addresses, the rectangle and the stage of the web
 * view after a turn of the virtual clock. The stream tests write real clips and pump the event
 * loop until an expected event or position shows up. What a view reports goes into one log, shared
 * by the views of a test, so its order can be compared as well as its content.
 */
#include <gtest/gtest.h>

#include "VideoShowTestSupport.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/StageWebView.h"
#include "runtime/media/Video.h"
#include "runtime/storage/File.h"
#include "support/LiveObjectCheck.h"
#include "support/QStringPrinter.h"
#include "videoShow/VideoClass.h"

namespace {

struct VideoClassTest : testenv::LiveObjectCheck, ::testing::Test {
    rt::Ref<rt::Stage> stage = videotest::stage();
    videotest::EventLog events;

    // The audio switch belongs to the media backend and not to a view, so it has to be turned back
    // on in teardown.
    void SetUp() override { rt::MediaBackend::setAudioOutputAllowed(false); }
    void TearDown() override {
        stage->removeChildren();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
    // Listening starts before the caller can load anything, so events sent during the load call
    // itself are logged too. The listeners keep a pointer to the fixture's log, which must outlive
    // the view's last event.
    rt::Ref<VideoClass> view(double w, double h) {
        auto v = rt::make<VideoClass>(w, h);
        events.listen(*v);
        stage->addChild(v.get());
        return v;
    }
};

}  // namespace

TEST_F(VideoClassTest, MP4AddressesPlayInTheWebViewAndEverythingElseAsAStream) {
    // An empty extension leaves the choice to the address, where neither capitals nor a query such
    // as ?t=3 hide the mp4. Passing mp4 sends even clip.mov to the web view.
    struct Case {
        QString address;
        QString extension;
        bool web;
    } cases[] = {
        {u"/media/CLIP.MP4"_qs, QString(), true},
        {u"/media/clip.mov"_qs, u"mp4"_qs, true},
        {u"http://office.example/v/clip.mp4?t=3"_qs, QString(), true},
        {u"/media/clip.tmp"_qs, QString(), false},
        {u"/media/clip.avi"_qs, u"avi"_qs, false},
    };
    for (const Case& c : cases) {
        auto v = view(320, 180);
        v->loadThiwVideo(c.address, true, NAN, NAN, c.extension);
        EXPECT_EQ(bool(v->stageVideo), c.web) << c.address.toStdString();
        v->unLoad();
    }
}

TEST_F(VideoClassTest, TheWebPageHoldsTheNativePathOfALocalFileAndAnyAddressAsOneAttribute) {
    const QString path = testenv::storageRoot() + u"/media/../media/clip.mp4"_qs;
    auto local = view(320, 180);
    local->loadThiwVideo(path);
    rt::Clock::advance(0);
    // The expected value is taken from File itself, so the check holds for whatever form the
    // platform gives a native path.
    EXPECT_EQ(local->stageVideo->videoAddresses(), QStringList{rt::make<rt::File>(path)->nativePath()});

    // An address that is no file at all shows nothing.
    auto wrong = view(320, 180);
    wrong->loadThiwVideo(u"media/clip.mp4"_qs);
    EXPECT_FALSE(wrong->stageVideo);

    // An address from the server cannot add markup to the page.
    const QString hostile = u"http://office.example/a.mp4\"><img src=\"x\"><source src=\"http://evil.example/b.mp4"_qs;
    auto remote = view(320, 180);
    remote->loadThiwVideo(hostile);
    rt::Clock::advance(0);
    // Put into the page unescaped, the quote would end the attribute and the rest would become
    // tags, giving a cut-off address or further entries. One entry equal to the whole text rules
    // out both.
    EXPECT_EQ(remote->stageVideo->videoAddresses(), QStringList{hostile});
}

TEST_F(VideoClassTest, TheWebViewFollowsTheViewAndLeavesTheStageWhileSomethingCoversIt) {
    auto v = view(320, 180);
    v->setX(100);
    v->setY(200);
    v->loadThiwVideo(u"http://office.example/clip.mp4"_qs);
    EXPECT_EQ(v->stageVideo->stage(), stage.get());
    EXPECT_EQ(v->stageVideo->viewPort(), rt::Rectangle(100, 200, 320, 180));

    v->setY(260);
    // The moved view has its centre at (260, 350), which lies inside the cover's span from y 250
    // to 550.
    auto popUp = videotest::cover(0, 250, 768, 300);
    stage->addChild(popUp.get());
    rt::Clock::advance(40);
    EXPECT_EQ(v->stageVideo->stage(), nullptr) << "covered at its centre";
    EXPECT_EQ(v->stageVideo->viewPort(), rt::Rectangle(100, 260, 320, 180));

    stage->removeChild(popUp.get());
    rt::Clock::advance(40);
    EXPECT_EQ(v->stageVideo->stage(), stage.get());

    stage->removeChild(v.get());
    // No clock turn comes before this check: removal takes effect at once, unlike covering, which
    // is looked at after a frame.
    EXPECT_EQ(v->stageVideo->stage(), nullptr) << "a view taken off the stage takes its web view along";
    EXPECT_FALSE(v->stageVideo->isDisposed());
}

TEST_F(VideoClassTest, AStreamWithoutAutoPlayStopsOnItsFirstPictureFittedInAFourToThreeBox) {
    auto v = view(300, 300);
    v->play();
    EXPECT_EQ(events.log, QStringList{u"VIDEO_STATUS_CHANGED false"_qs}) << "nothing to play yet, the state is told all the same";
    EXPECT_EQ(v->seek(), 0);
    EXPECT_EQ(v->loadedStreamPercent(), 0) << "a stream that has no size yet has loaded nothing";
    // Cleared so that the exact comparison below sees only what the load sends.
    events.log.clear();

    v->loadThiwVideo(videotest::clip(u"four.avi"_qs, 4, 160, 90), false);
    ASSERT_TRUE(videotest::waitFor([&] { return events.saw(u"VIDEO_LOADED false"_qs); }));
    // The wait ends as soon as VIDEO_LOADED is seen, so the second status entry has to be sent in
    // that same step.
    EXPECT_EQ(events.log, (QStringList{u"VIDEO_STATUS_CHANGED false"_qs, u"VIDEO_LOADED false"_qs,
                                       u"VIDEO_STATUS_CHANGED false"_qs}));
    EXPECT_TRUE(v->isLoaded());
    EXPECT_GT(v->loadedStreamPercent(), 0);
    EXPECT_LE(v->loadedStreamPercent(), 1);
    EXPECT_NEAR(v->videoDuration, 4, 0.1);
    EXPECT_FALSE(v->statusPlay());
    // The picture's own box is 4:3 whatever the clip's proportions (16:9 here).
    EXPECT_DOUBLE_EQ(v->videoObject->width(), 300);
    // 300 * 3 / 4 gives 225, and centring leaves (300 - 225) / 2 = 37.5 above the picture.
    EXPECT_DOUBLE_EQ(v->videoObject->height(), 225);
    EXPECT_DOUBLE_EQ(v->videoObject->x(), 0);
    EXPECT_DOUBLE_EQ(v->videoObject->y(), 37.5);
    testenv::pumpFor(300);
    EXPECT_LT(v->netStream->time(), 0.2) << "paused";
}

TEST_F(VideoClassTest, SeeksGoToWholeSecondsOfTheFractionKeptWithinTheVideo) {
    // The target is the fraction times the length, cut to whole seconds and kept in range: 0.37 of
    // 10 s is 3.7 and becomes 3, 1.4 of 20 s stops at 20, and -0.5 becomes 0.
    struct Case {
        int seconds;
        double fraction;
        double expected;
    } cases[] = {{10, 0.37, 3}, {20, 1.4, 20}, {10, -0.5, 0}};
    for (const Case& c : cases) {
        auto v = view(320, 240);
        // Loaded without auto play, so the position moves only through the seek.
        v->loadThiwVideo(videotest::clip(QStringLiteral("seek%1.avi").arg(c.seconds), c.seconds), false);
        ASSERT_TRUE(videotest::waitFor([&] { return v->isLoaded(); }));
        bool completed = false;
        v->netStream->addEventListener(rt::NetStatusEvent::NET_STATUS, [&completed](rt::Event& e) {
            if (static_cast<rt::NetStatusEvent&>(e).code() == u"NetStream.Play.Stop"_qs) completed = true;
        });
        v->setSeek(c.fraction);
        // Sent to its very end, the clip may stop there at once (its end is reported), and the view
        // then takes it back to the start: having reached the end shows either way.
        const bool toTheEnd = c.expected == c.seconds;
        EXPECT_TRUE(videotest::waitFor([&] { return std::abs(v->netStream->time() - c.expected) < 0.05 || (toTheEnd && completed); }, 4000))
            << c.fraction << " of " << c.seconds << " s: at " << v->netStream->time();
        // Skipped once the end was reported, since the view is then back at the start. Otherwise
        // the fraction read back is the cut one, 3 / 10 = 0.3 and not 0.37.
        if (!completed) EXPECT_NEAR(v->seek(), c.expected / c.seconds, 0.01);
        v->unLoad();
    }
}

TEST_F(VideoClassTest, AtItsEndTheVideoGoesBackToTheStartAndStops) {
    auto v = view(320, 240);
    v->loadThiwVideo(videotest::clip(u"short.avi"_qs, 1));
    ASSERT_TRUE(videotest::waitFor([&] { return events.saw(u"VIDEO_STATUS_CHANGED true"_qs); }));
    // On a busy machine the one-second clip may already have ended by the time the start is seen,
    // so the stop is looked for after the start in the whole log rather than in a cleared one.
    const auto stoppedAfterStart = [&] {
        // A plain search for the stop could match a false logged before the start. With false,
        // true the indexes are 0 and 1 and the wait goes on; a further false at 2 ends it.
        return events.log.lastIndexOf(u"VIDEO_STATUS_CHANGED false"_qs) >
               events.log.indexOf(u"VIDEO_STATUS_CHANGED true"_qs);
    };
    ASSERT_TRUE(videotest::waitFor(stoppedAfterStart, 15000)) << events.log.join(u", "_qs).toStdString();
    EXPECT_FALSE(v->statusPlay());
    // The return to the start is awaited on its own, as the stream's time may reach it later than
    // the status is told.
    EXPECT_TRUE(videotest::waitFor([&] { return v->netStream->time() < 0.05; }, 3000));
}

TEST_F(VideoClassTest, AMissingFileIsToldAndLeavesTheViewUnloaded) {
    auto v = view(320, 240);
    v->loadThiwVideo(testenv::storageRoot() + u"/no-such-clip.avi"_qs);
    ASSERT_TRUE(videotest::waitFor([&] { return events.saw(u"VIDEO_NOT_FOUND false"_qs); }));
    EXPECT_FALSE(v->isLoaded());
    // Seeking and pausing after a failed load must be accepted and leave the position at 0, not at
    // the half asked for.
    v->setSeek(0.5);
    v->pause();
    EXPECT_EQ(v->seek(), 0);
}
