/*
 * Drives two ScrollQV scrollers, one inside the other's content, to check which of them a drag
 * moves and how locks and holds stop them. The fixture builds the display tree, and each test then
 * attaches its scrollers, directly or through stripInList. A Finger sends mouse events to the
 * stage and runs a frame after each move, and the tests read the result from the x and y of the
 * two contents. A last test locks and unlocks a scroller whose content is not on a stage yet.
 */
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/ScrollQVEvent.h"

using utilstest::box;
using utilstest::Finger;
using utilstest::frames;

namespace {

// An outer list (300 × 2000 through a 300 × 500 window) holding, 100 px down, an inner area
// shown through a 300 × 100 window.
class NestedScrollTest : public ::testing::Test {
protected:
    // Builds the tree without any scroller. The inner holder is a child of the outer content, so
    // it travels with the list; the tests fill it themselves.
    void SetUp() override {
        stage = utilstest::makeStage(400, 600);
        outerHolder = rt::make<rt::Sprite>();
        stage->addChild(outerHolder.get());
        outerContent = utilstest::rowsSprite(40);
        outerHolder->addChild(outerContent.get());
        innerHolder = rt::make<rt::Sprite>();
        innerHolder->setY(100);
        outerContent->addChild(innerHolder.get());
    }
    // Empties the stage and runs one more frame while the fixture's references are still alive,
    // since scrollers put off part of their work to the next turn of the event loop.
    void TearDown() override {
        stage->removeChildren();
        frames(1);
    }

    // A strip four windows wide that scrolls sideways, in a list that scrolls down.
    void stripInList() {
        innerContent = box(0, 0, 1200, 100);
        innerHolder->addChild(innerContent.get());
        // The two flags free the vertical and the horizontal axis, in that order. The inner
        // scroller gets them the other way round, so each one has a single direction of its own.
        outer = rt::make<ScrollQV>(outerContent.get(), rt::Rectangle(0, 0, 300, 500), std::nullopt, true, false);
        inner = rt::make<ScrollQV>(innerContent.get(), rt::Rectangle(0, 0, 300, 100), std::nullopt, false, true);
        frames(1);
    }

    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Sprite> outerHolder, outerContent, innerHolder, innerContent;
    rt::Ref<ScrollQV> outer, inner;
};

}  // namespace

TEST_F(NestedScrollTest, WithTheSameFlagsTheInnerScrollerTakesADragThatStartsInIt) {
    innerContent = utilstest::rowsSprite(20);
    innerHolder->addChild(innerContent.get());
    // Here the axes are opened by content rectangles larger than the windows instead of by the
    // free flags, so both scrollers can move vertically and compete for the same drag.
    outer = rt::make<ScrollQV>(outerContent.get(), rt::Rectangle(0, 0, 300, 500), rt::Rectangle(0, 0, 300, 2000));
    inner = rt::make<ScrollQV>(innerContent.get(), rt::Rectangle(0, 0, 300, 200), rt::Rectangle(0, 0, 300, 1000));
    frames(1);

    Finger f(stage.get());
    f.press(150, 250);
    f.drag(0, -20, 6);
    // The first of the six moves goes into claiming the gesture, which leaves 5 × 20 = 100 px of
    // travel.
    EXPECT_EQ(innerContent->y(), -100);
    EXPECT_EQ(outerContent->y(), 0) << "the inner scroller's first step ended the outer one's press";
    f.release();
    frames(60);
    EXPECT_EQ(outerContent->y(), 0);

    // Outside the inner window the outer list scrolls as usual.
    f.press(150, 450);
    f.drag(0, -20, 6);
    EXPECT_EQ(outerContent->y(), -100);
    f.release();
}

TEST_F(NestedScrollTest, ASidewaysDragMovesTheStripAndHoldsTheList) {
    stripInList();
    Finger f(stage.get());
    f.press(250, 150);
    // Six moves add up to 24 px downwards in the list's direction, enough for a drag by itself, so
    // the list stays put only because the strip claimed the gesture first.
    f.drag(-15, -4, 6);
    EXPECT_EQ(innerContent->x(), -75);
    EXPECT_EQ(outerContent->y(), 0) << "locked until mouse-up";
    f.release();
    frames(60);
    EXPECT_EQ(outerContent->y(), 0);
    EXPECT_LT(innerContent->x(), -75) << "the strip glides on";

    // After the mouse-up the list is free again.
    f.press(150, 400);
    f.drag(0, -20, 4);
    EXPECT_EQ(outerContent->y(), -60);
    f.release();
}

TEST_F(NestedScrollTest, ADownwardDragMovesTheListAndHoldsTheStrip) {
    stripInList();
    Finger f(stage.get());
    f.press(250, 150);
    f.drag(-4, -15, 6);
    EXPECT_EQ(outerContent->y(), -75);
    EXPECT_EQ(innerContent->x(), 0) << "the list's claim locked every scroller inside it";
    f.release();
    frames(60);
    EXPECT_EQ(innerContent->x(), 0);

    // The strip takes the next gesture again.
    outer->setPose(NAN, 0);
    // The list glided after the release, so it had to be put back at its start; otherwise the
    // strip would not be under this press at y 150.
    f.press(250, 150);
    f.drag(-20, 0, 4);
    EXPECT_EQ(innerContent->x(), -60);
    f.release();
}

TEST_F(NestedScrollTest, LockingWithUnlockOnFirstClick) {
    stripInList();
    outer->lock(true);
    Finger f(stage.get());
    f.press(150, 400);
    f.drag(0, -20, 4);
    EXPECT_EQ(outerContent->y(), -60) << "the press lifted the lock first";
    f.release();
    frames(60);

    outer->thempLock();
    // Read after the lock, so that whatever the glide covered in the 60 frames before does not
    // count towards the 60 px expected below.
    const double at = outerContent->y();
    f.press(150, 400);
    f.drag(0, -20, 4);
    EXPECT_EQ(outerContent->y(), at - 60) << "every later press unlocks it again";
    f.release();

    outer->lock();
    const double locked = outerContent->y();
    f.press(150, 400);
    f.drag(0, -20, 4);
    f.release();
    frames(10);
    EXPECT_EQ(outerContent->y(), locked) << "a plain lock holds, and stopped the glide";
    outer->unLock();
}

TEST_F(NestedScrollTest, ATemporaryHoldPausesAGlideThatGoesOnWhenReleased) {
    stripInList();
    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -30, 5);
    f.release();
    frames(2);
    const double before = outerContent->y();
    frames(1);
    // One frame's travel, taken in mid-glide. The assertion below makes sure there is still real
    // speed left for the hold to preserve.
    const double step = outerContent->y() - before;
    ASSERT_LT(step, -5);

    auto row = box(0, 600, 300, 50);
    outerContent->addChild(row.get());
    // The event bubbles, so dispatching it on a row inside the content is enough to reach the
    // scroller above it.
    row->dispatchEvent(rt::make<rt::Event>(ScrollQV::THEMP_LOCK, true));
    const double held = outerContent->y();
    frames(10);
    EXPECT_EQ(outerContent->y(), held);

    stage->dispatchEvent(rt::make<rt::Event>(ScrollQV::UN_LOCK_SCROLL));
    frames(1);
    // Friction leaves 0.94 of the speed per frame. A step of -20 would be followed by -18.8, as if
    // the ten held frames had not passed.
    EXPECT_NEAR(outerContent->y() - held, step * 0.94, 1e-9) << "on with the velocity it had";

    // A hold also ends with the mouse-up.
    row->dispatchEvent(rt::make<rt::Event>(ScrollQV::THEMP_LOCK, true));
    const double heldAgain = outerContent->y();
    frames(3);
    EXPECT_EQ(outerContent->y(), heldAgain);
    stage->sendMouseDown(390, 590);  // outside every window
    stage->sendMouseUp(390, 590);
    frames(1);
    EXPECT_NE(outerContent->y(), heldAgain);
}

TEST_F(NestedScrollTest, OutsideCodeCanLockAScrollerUntilTheMouseUp) {
    stripInList();
    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -30, 3);
    auto row = box(0, 600, 300, 50);
    outerContent->addChild(row.get());
    // Sent in the middle of a drag: the finger stays down and keeps moving, yet the content must
    // stop where it is.
    row->dispatchEvent(rt::make<rt::Event>(ScrollQV::LOCK_SCROLL_TILL_MOUSE_UP, true));
    const double at = outerContent->y();
    f.drag(0, -30, 3);
    EXPECT_EQ(outerContent->y(), at);
    f.release();
    frames(20);
    EXPECT_EQ(outerContent->y(), at) << "the lock dropped the velocity too";
    f.press(150, 450);
    f.drag(0, -30, 3);
    EXPECT_LT(outerContent->y(), at) << "unlocked by the mouse-up";
    f.release();
}

TEST(ScrollQVBeforeSetUpTest, LockAndUnlockWorkBeforeTheContentReachesTheStage) {
    auto content = utilstest::rowsSprite(40);
    // The content has no parent at this point, so lock and unLock have to work without a stage to
    // listen to.
    auto scroller = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 500), std::nullopt, true);
    scroller->lock();
    scroller->unLock();
    auto stage = utilstest::makeStage(400, 600);
    stage->addChild(content.get());
    frames(1);
    Finger f(stage.get());
    f.press(150, 400);
    f.drag(0, -20, 4);
    EXPECT_EQ(content->y(), -60) << "set up when it arrived, and not locked";
    f.release();
    // Locals are destroyed in reverse order, the stage reference before the scroller and the
    // content, so the tree is taken apart while all of them exist.
    stage->removeChildren();
}
