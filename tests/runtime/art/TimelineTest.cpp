// Timelines of the art: labels, keyframed tweens and their eases, parts living over frame
// ranges with their identity kept, the frame scripts written in the art, and code taking a part
// over from its keys.
#include "ArtTestSupport.h"
#include "runtime/art/Tween.h"

using namespace arttest;
using rt::MovieClip;
using rt::Ref;

namespace {

struct Timelines : ::testing::Test {
    static void SetUpTestSuite() { loadExamples(); }

    Ref<MovieClip> slider() { return rt::ClassRegistry::create(u"examples.Slider"_qs).cast<MovieClip>(); }
};

}  // namespace

TEST_F(Timelines, ASymbolsTimelineHasItsLengthLabelsAndPlaysFromCreation) {
    auto clip = slider();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), 20);
    const std::vector<rt::FrameLabel> labels = clip->currentLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].name, u"in"_qs);
    EXPECT_EQ(labels[2].frame, 11);
    EXPECT_TRUE(clip->isPlaying());

    tick(20);
    EXPECT_EQ(clip->currentFrame(), 10) << "the art's stop action holds it at \"shown\"";
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->currentLabel(), u"shown"_qs);

    int finished = 0;
    clip->addEventListener(u"finished"_qs, [&](rt::Event&) { ++finished; });
    clip->gotoAndPlay(u"out"_qs);
    tick(30);
    EXPECT_EQ(clip->currentFrame(), 20);
    EXPECT_EQ(finished, 1) << "the last frame dispatches its event once and stops";
}

TEST_F(Timelines, KeyframesTweenWithTheirEase) {
    auto clip = slider();
    auto* ball = clip->getChildByName(u"ball"_qs);
    ASSERT_TRUE(ball);
    // x eases out from 0 at frame 1 to 176 at frame 10; alpha fades linearly from frame 11 to 20
    // while a tint comes in.
    struct Case {
        int frame;
        double x, alpha;
    };
    const Case cases[] = {
        {1, 0, 1},
        {4, 176 * (1 - (2.0 / 3) * (2.0 / 3)), 1},  // a third of the way, eased out: 5/9 of the distance
        {10, 176, 1},
        {11, 176, 1},
        {15, 176, 1 - 4.0 / 9},
        {20, 176, 0},
    };
    for (const Case& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_NEAR(ball->x(), c.x, 1e-9) << "frame " << c.frame;
        EXPECT_NEAR(ball->alpha(), c.alpha, 1e-9) << "frame " << c.frame;
        EXPECT_DOUBLE_EQ(ball->y(), -12) << "what no key changes stays";
    }
    clip->gotoAndStop(20);
    EXPECT_EQ(ball->colorTransform().color(), 0x2060C0u) << "fully tinted at the last key";
    clip->gotoAndStop(11);
    EXPECT_DOUBLE_EQ(ball->colorTransform().redMultiplier, 1) << "no tint before it starts";
}

TEST_F(Timelines, EasesAndInterpolationBetweenKeys) {
    struct Case {
        const char* ease;
        double at25, at50, at75;
    };
    const Case cases[] = {
        {"linear", 0.25, 0.5, 0.75},
        {"in", 0.0625, 0.25, 0.5625},
        {"out", 0.4375, 0.75, 0.9375},
        {"in-out", 0.125, 0.5, 0.875},
        {"step", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString e = QString::fromLatin1(c.ease);
        EXPECT_DOUBLE_EQ(rt::Tween::ease(e, 0.25), c.at25) << c.ease;
        EXPECT_DOUBLE_EQ(rt::Tween::ease(e, 0.5), c.at50) << c.ease;
        EXPECT_DOUBLE_EQ(rt::Tween::ease(e, 0.75), c.at75) << c.ease;
        EXPECT_DOUBLE_EQ(rt::Tween::ease(e, 1), 1) << c.ease;
    }
    std::vector<rt::ArtKey> keys(3);
    keys[0].frame = 1;
    keys[1].frame = 5;
    keys[1].props.rotation = 720;  // two turns, not the shortest way
    keys[1].props.visible = false;
    keys[2].frame = 9;
    keys[2].ease = u"step"_qs;
    keys[2].props.x = 50;
    EXPECT_DOUBLE_EQ(rt::Tween::at(keys, 3).rotation, 360);
    EXPECT_TRUE(rt::Tween::at(keys, 4).visible) << "visibility changes at the key";
    EXPECT_FALSE(rt::Tween::at(keys, 5).visible);
    EXPECT_DOUBLE_EQ(rt::Tween::at(keys, 8).x, 0) << "a step key jumps on its own frame";
    EXPECT_DOUBLE_EQ(rt::Tween::at(keys, 9).x, 50);
    EXPECT_DOUBLE_EQ(rt::Tween::at(keys, 99).x, 50) << "after the last key, the last key holds";
}

TEST_F(Timelines, PartsLiveOverTheirFramesAndKeepTheirIdentityWhileTheyDo) {
    auto clip = slider();
    clip->stop();
    rt::DisplayObject* ball = clip->getChildByName(u"ball"_qs);
    auto ringAt = [&](int frame) {
        clip->gotoAndStop(frame);
        return clip->getChildByName(u"ring"_qs);
    };
    EXPECT_FALSE(ringAt(4));
    Ref<rt::DisplayObject> ring(ringAt(5));  // held, so a new one cannot take its address
    ASSERT_TRUE(ring);
    EXPECT_EQ(clip->getChildIndex(ring.get()), 1) << "a part that appears takes its place between the others";
    EXPECT_EQ(ringAt(15), ring.get()) << "the same object all through its frames";
    EXPECT_FALSE(ringAt(16));
    EXPECT_FALSE(ring->parent());
    EXPECT_NE(ringAt(9), ring.get()) << "coming back into its frames makes a new one";
    EXPECT_EQ(clip->getChildByName(u"ball"_qs), ball) << "a part of every frame is never replaced";

    // A clip that plays through its frames adds and removes the part as it goes.
    auto playing = slider();
    tick(3);
    EXPECT_EQ(playing->currentFrame(), 4);
    EXPECT_FALSE(playing->getChildByName(u"ring"_qs));
    tick();
    EXPECT_TRUE(playing->getChildByName(u"ring"_qs));
}

TEST_F(Timelines, CodeThatMovesAPartTakesItOverFromItsKeys) {
    auto clip = slider();
    clip->stop();
    rt::DisplayObject* ball = clip->getChildByName(u"ball"_qs);
    clip->gotoAndStop(3);
    ball->setX(5);
    clip->gotoAndStop(8);
    EXPECT_DOUBLE_EQ(ball->x(), 5);
    clip->gotoAndStop(20);
    EXPECT_DOUBLE_EQ(ball->alpha(), 1) << "once taken over, no key of the part applies";

    // A part the code removed is not put back while its frames last.
    auto other = slider();
    other->stop();
    other->removeChild(other->getChildByName(u"track"_qs));
    other->gotoAndStop(12);
    EXPECT_FALSE(other->getChildByName(u"track"_qs));
}

TEST_F(Timelines, FrameScriptsOfCodeReplaceTheArtsOnTheirFrame) {
    auto clip = slider();
    QStringList ran;
    clip->addFrameScript(9, [&] { ran << u"code at 10"_qs; });  // the art's stop was here
    tick(12);
    EXPECT_EQ(ran, (QStringList{u"code at 10"_qs}));
    EXPECT_EQ(clip->currentFrame(), 13) << "the art's stop is gone with its script";
}
