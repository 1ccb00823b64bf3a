/*
 * Drives the alpha fades and the timeline stepping of AnimData on a clip that stands on a test
 * stage. The fixture tests set a starting alpha or frame, start an animation, advance a counted
 * number of frames and compare the clip with the value worked out for that count. The fixture adds
 * the clip to the stage before each test and drops the animation data about it afterwards. The
 * null clip is checked apart, without the fixture.
 */
#include <gtest/gtest.h>

#include "Tolvar/AnimData.h"
#include "UtilsTestSupport.h"
#include "runtime/core/Error.h"

using utilstest::clip;
using utilstest::frames;

namespace {

class AnimDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = utilstest::makeStage();
        view = clip(u"view"_qs);
        stage->addChild(view.get());
    }
    // Runs before the fixture's members are destroyed, so the pointer still names a living clip.
    void TearDown() override { AnimData::deleteDataAbout(view.get()); }

    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::MovieClip> view;
};

}  // namespace

TEST_F(AnimDataTest, FadeInRisesByTheStepAndCallsBackOnceAtOne) {
    // Speed 0 selects the default step, 1 / 20 = 0.05 a frame, and a negative speed counts by its
    // size. A step of 0.3 goes 0.3, 0.6, 0.9 and is then cut off at 1 on the fourth frame.
    struct Case {
        double speed;
        int framesToFull;
    } cases[] = {{0, 20}, {0.1, 10}, {-0.1, 10}, {0.3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        view->setAlpha(0);
        int done = 0;
        AnimData::fadeIn(view.get(), [&] { ++done; }, c.speed);
        frames(c.framesToFull - 1);
        EXPECT_LT(view->alpha(), 1);
        EXPECT_EQ(done, 0);
        frames(1);
        // Repeated addition of 0.1 does not land exactly on 1 in doubles, so this exact comparison
        // needs the fade to assign the end value.
        EXPECT_EQ(view->alpha(), 1) << "set exactly to 1";
        EXPECT_EQ(done, 1);
        frames(3);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(AnimDataTest, FadesStartFromTheCurrentAlpha) {
    view->setAlpha(0.5);
    // With the default step of 0.05 the first frame gives 0.45, and nine more bring the remaining
    // 0.45 down to 0.
    AnimData::fadeOut(view.get());
    frames(1);
    EXPECT_NEAR(view->alpha(), 0.45, 1e-9);
    frames(9);
    EXPECT_EQ(view->alpha(), 0);

    // A fade out of a clip already at 0 still takes a frame to finish.
    int done = 0;
    AnimData::fadeOut(view.get(), [&] { ++done; });
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(view->alpha(), 0);
}

TEST_F(AnimDataTest, ANewFadeReplacesTheRunningOneWithoutItsCallback) {
    view->setAlpha(0);
    int fadedIn = 0, fadedOut = 0;
    AnimData::fadeIn(view.get(), [&] { ++fadedIn; });
    frames(10);
    ASSERT_NEAR(view->alpha(), 0.5, 1e-9);
    AnimData::fadeOut(view.get(), [&] { ++fadedOut; }, 0.25);
    frames(1);
    EXPECT_NEAR(view->alpha(), 0.25, 1e-9) << "down from where the fade in had got";
    frames(1);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(fadedOut, 1);
    // Longer than the 20 frames of a full default fade in, so a surviving first fade would raise
    // the alpha or call back by now.
    frames(30);
    EXPECT_EQ(fadedIn, 0);
    EXPECT_EQ(view->alpha(), 0);
}

TEST_F(AnimDataTest, CanselAndLeavingTheStageDropTheFadeSilently) {
    view->setAlpha(0);
    int done = 0;
    AnimData::fadeIn(view.get(), [&] { ++done; });
    frames(4);
    AnimData::cansel(view.get());
    const double stopped = view->alpha();
    frames(30);
    EXPECT_EQ(view->alpha(), stopped);
    EXPECT_NO_THROW(AnimData::cansel(view.get())) << "nothing to cancel";

    AnimData::fadeIn(view.get(), [&] { ++done; });
    frames(2);
    stage->removeChild(view.get());
    // Two frames of the second fade have run; this value must hold after the clip is back on the
    // stage, which shows that removal ended the fade instead of pausing it.
    const double atRemoval = view->alpha();
    stage->addChild(view.get());
    frames(30);
    EXPECT_EQ(view->alpha(), atRemoval) << "not resumed when the clip comes back";
    EXPECT_EQ(done, 0);
}

TEST_F(AnimDataTest, TheCallbackMayStartTheNextFadeOfTheSameClip) {
    view->setAlpha(1);
    int cycles = 0;
    // The fade out takes two frames at 0.5. The fade in started from its callback takes its first
    // step on the following frame, so the alpha is still 0 when frame two ends and 1 after two
    // more.
    AnimData::fadeOut(view.get(), [&] {
        ++cycles;
        AnimData::fadeIn(view.get(), [&] { ++cycles; }, 0.5);
    }, 0.5);
    frames(2);
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(view->alpha(), 0);
    frames(2);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(view->alpha(), 1);
}

TEST_F(AnimDataTest, FadesOfSeveralClipsRunSideBySide) {
    auto other = clip();
    stage->addChild(other.get());
    view->setAlpha(0);
    other->setAlpha(1);
    AnimData::fadeIn(view.get(), {}, 0.5);
    AnimData::fadeOut(other.get(), {}, 0.25);
    // Steps of 0.5 and 0.25 are exact in binary, so these values can be compared without a
    // tolerance.
    frames(1);
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(other->alpha(), 0.75);
    AnimData::cansel(view.get());
    frames(1);
    EXPECT_EQ(view->alpha(), 0.5);
    EXPECT_EQ(other->alpha(), 0.5) << "cancelling one leaves the other running";
    // TearDown only clears the data of the fixture's clip, so the fade of this local clip is ended
    // here.
    AnimData::cansel(other.get());
}

TEST_F(AnimDataTest, RewindAndForwardStepOneFramePerFrameAndCancelEachOther) {
    view->setTimeline(10);
    view->gotoAndStop(7);
    AnimData::forward(view.get());
    frames(3);
    EXPECT_EQ(view->currentFrame(), 10);
    EXPECT_FALSE(view->hasEventListener(rt::Event::ENTER_FRAME)) << "stops listening at the last frame";

    AnimData::rewind(view.get());
    frames(2);
    EXPECT_EQ(view->currentFrame(), 8);
    AnimData::forward(view.get());
    AnimData::forward(view.get());
    frames(1);
    EXPECT_EQ(view->currentFrame(), 9) << "one step per frame: the rewind was replaced, twice adds nothing";
    AnimData::rewind(view.get());
    frames(20);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_FALSE(view->hasEventListener(rt::Event::ENTER_FRAME));

    // Standing on frame 1, a rewind only stops listening on the next frame.
    AnimData::rewind(view.get());
    EXPECT_TRUE(view->hasEventListener(rt::Event::ENTER_FRAME));
    frames(1);
    EXPECT_EQ(view->currentFrame(), 1);
    EXPECT_FALSE(view->hasEventListener(rt::Event::ENTER_FRAME));
}

TEST(AnimDataNullTest, ANullClipIsTheCallersError) {
    EXPECT_THROW(AnimData::fadeIn(nullptr), rt::Error);
    EXPECT_THROW(AnimData::rewind(nullptr), rt::Error);
}
