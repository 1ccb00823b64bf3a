// The timeline: playing, gotos, labels, frame scripts and their place in the frame tick.
#include "DisplayTestSupport.h"
#include "runtime/display/MovieClip.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"

using namespace displaytest;
using rt::make;
using rt::MovieClip;
using rt::Ref;

namespace {

// Runs exactly one frame tick.
void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
        const quint64 start = rt::Clock::frameCount();
        while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
    }
}

// A clip of `frames` frames labelled "intro" at 1, "loop" at 4 and "end" at the last frame,
// that notes each frame it is shown.
class Clip : public MovieClip {
public:
    explicit Clip(int frames) { setTimeline(frames, {{u"intro"_qs, 1}, {u"end"_qs, frames}, {u"loop"_qs, 4}}); }
    std::vector<int> shown;

protected:
    void showFrame(int frame) override { shown.push_back(frame); }
};

struct Timeline : DisplayTest {};

}  // namespace

TEST_F(Timeline, AClipOfSeveralFramesPlaysOneFramePerTickAndLoops) {
    auto clip = make<Clip>(5);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 1);
    tick(4);
    EXPECT_EQ(clip->currentFrame(), 5);
    tick();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->shown, (std::vector<int>{2, 3, 4, 5, 1}));

    auto still = make<MovieClip>();  // one frame: nothing to play
    EXPECT_FALSE(still->isPlaying());
    EXPECT_EQ(still->totalFrames(), 1);
}

TEST_F(Timeline, GotosTakeNumbersAndLabelsAndKeepWithinTheTimeline) {
    auto clip = make<Clip>(10);
    struct Case {
        rt::Value where;
        int frame;
        QString label;
    };
    const Case cases[] = {
        {7, 7, u"loop"_qs}, {u"end"_qs, 10, u"end"_qs}, {3.9, 3, u"intro"_qs}, {99, 10, u"end"_qs},
        {-4, 1, u"intro"_qs}, {u"loop"_qs, 4, u"loop"_qs}, {u"no such label"_qs, 4, u"loop"_qs}, {u"6"_qs, 6, u"loop"_qs},
    };
    for (const Case& c : cases) {
        clip->gotoAndStop(c.where);
        EXPECT_EQ(clip->currentFrame(), c.frame) << c.where.toString().toStdString();
        EXPECT_EQ(clip->currentLabel(), c.label) << c.where.toString().toStdString();
        EXPECT_FALSE(clip->isPlaying());
    }
    EXPECT_EQ(clip->currentFrameLabel(), QString());  // frame 6 has no label of its own
    ASSERT_EQ(clip->currentLabels().size(), 3u);
    EXPECT_EQ(clip->currentLabels()[1].name, u"loop"_qs);  // in timeline order

    clip->gotoAndPlay(u"loop"_qs);
    tick();
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(Timeline, NextAndPrevFrameStepOnceStopAndNeverPassTheEnds) {
    auto clip = make<Clip>(3);
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    clip->nextFrame();
    clip->nextFrame();
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    tick(2);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(Timeline, FrameScriptsRunWheneverThePlayheadEntersTheirFrame) {
    auto clip = make<Clip>(4);
    QStringList ran;
    clip->addFrameScript(0, [&] { ran << QStringLiteral("1@%1").arg(clip->currentFrame()); });
    clip->addFrameScript(2, [&] { ran << QStringLiteral("3@%1").arg(clip->currentFrame()); });
    clip->stop();

    tick();  // the frame the clip was made on gets its script at the next tick
    EXPECT_EQ(ran, QStringList({"1@1"}));
    clip->gotoAndStop(3);
    clip->gotoAndStop(3);  // already there: not entered again
    clip->gotoAndPlay(1);
    tick(3);
    EXPECT_EQ(ran, QStringList({"1@1", "3@3", "1@1", "3@3"}));

    clip->addFrameScript(2, nullptr);
    clip->gotoAndStop(3);
    EXPECT_EQ(ran.size(), 4);
}

TEST_F(Timeline, AScriptMayStopItsClip) {
    auto clip = make<Clip>(5);
    clip->addFrameScript(2, [&] { clip->stop(); });
    tick(5);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST_F(Timeline, ClipsAdvanceAfterTheFrameListenersAndAGotoThereHoldsForTheTick) {
    auto clip = make<Clip>(10);
    auto listener = make<rt::Sprite>();
    std::vector<int> seenByListener;
    bool jump = false;
    // Frame listeners run until removed, so this one is removed at the end.
    auto handle = listener->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) {
        seenByListener.push_back(clip->currentFrame());
        if (jump) clip->gotoAndPlay(5);
    });
    tick(2);
    EXPECT_EQ(seenByListener, (std::vector<int>{1, 2}));
    EXPECT_EQ(clip->currentFrame(), 3);

    jump = true;
    tick();
    EXPECT_EQ(clip->currentFrame(), 5);  // drawn on the frame it was sent to
    jump = false;
    tick();
    EXPECT_EQ(clip->currentFrame(), 6);

    // A goto between ticks (from a timer) is followed by the usual advance at the next tick.
    auto timer = make<rt::Timer>(5, 1);
    timer->addEventListener(rt::TimerEvent::TIMER, [&](rt::Event&) { clip->gotoAndPlay(8); });
    timer->start();
    tick();
    EXPECT_EQ(clip->currentFrame(), 9);
    listener->removeEventListener(rt::Event::ENTER_FRAME, handle);
}

TEST_F(Timeline, ClipsPlayOffTheStageAndStopAllReachesNestedClips) {
    auto outer = make<Clip>(4);
    auto inner = make<Clip>(4);
    auto deeper = make<Clip>(4);
    auto between = make<rt::Sprite>();
    outer->addChild(between.get());
    between->addChild(inner.get());
    inner->addChild(deeper.get());
    tick();
    EXPECT_EQ(deeper->currentFrame(), 2);

    outer->stopAllMovieClips();
    tick();
    EXPECT_FALSE(outer->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(deeper->currentFrame(), 2);
}

TEST_F(Timeline, TheArtLibrarySeesEveryFrameEntered) {
    auto clip = make<MovieClip>();
    std::vector<int> shown;
    clip->setFrameShower([&](int f) { shown.push_back(f); });
    clip->setTimeline(3, {});
    clip->gotoAndStop(3);
    clip->prevFrame();
    clip->gotoAndStop(2);
    EXPECT_EQ(shown, (std::vector<int>{3, 2}));
}

TEST_F(Timeline, AFailingScriptIsReportedAndTheTimelineGoesOn) {
    auto clip = make<Clip>(3);
    auto stranger = make<rt::Sprite>();
    clip->addFrameScript(1, [&] { clip->removeChild(stranger.get()); });
    tick(2);
    EXPECT_EQ(clip->currentFrame(), 3);
}
