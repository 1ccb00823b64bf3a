/*
 * Feeds made-up touches to the pinch zoom through one shared stage, runs virtual frames so the
 * picture can follow, then reads back its scale and position. The fixture counts the two callbacks
 * handed to zoomAct and the two zoom events sent on the stage. That stage and zoomer2's static
 * flags outlive each test, so TearDown has to put both back before the next one starts.
 */
#include <gtest/gtest.h>

#include "Tolvar/myMultiTouch/zoomer2.h"
#include "UtilsTestSupport.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/TouchEvent.h"
#include "runtime/system/NativeApplication.h"

using utilstest::box;
using utilstest::frames;

namespace {

// The pinch zoom listens on the first stage it meets for the rest of the run, so every test
// here shares one stage. A 400 × 600 picture fills it and must keep it covered.
class Zoomer2Test : public ::testing::Test {
protected:
    static rt::Stage* sharedStage() {
        static rt::Ref<rt::Stage> stage = utilstest::makeStage(400, 600);
        return stage.get();
    }
    void SetUp() override {
        stage = sharedStage();
        picture = box(0, 0, 400, 600);
        stage->addChild(picture.get());
        // These handlers capture the fixture, which is destroyed long before the stage, so their
        // handles are kept for TearDown to remove them.
        zoomStarts = stage->addEventListener(zoomer2::EVENT_ZOOM_STARTS, [this](rt::Event&) { ++starts; });
        zoomStops = stage->addEventListener(zoomer2::EVENT_ZOOM_STOPED, [this](rt::Event&) { ++stops; });
    }
    // Fingers are ended first, while the picture and counters still exist, so that no touch
    // carries over. Emptying the stage takes the registered picture off it, and the flags return
    // to true because a pan direction left off would also keep scaling off in later tests.
    void TearDown() override {
        for (int id : {1, 2, 3}) stage->sendTouchEnd(id, 0, 0);
        stage->removeChildren();
        stage->removeEventListener(zoomer2::EVENT_ZOOM_STARTS, zoomStarts);
        stage->removeEventListener(zoomer2::EVENT_ZOOM_STOPED, zoomStops);
        zoomer2::XmoveActive = zoomer2::YmoveActive = zoomer2::scaleActivate = true;
        frames(2);
    }

    void activate(bool twoFingersOnly = false, double maxZoom = NAN) {
        zoomer2::zoomAct(picture.get(), rt::Rectangle(0, 0, 400, 600), [this] { ++zoomed; }, [this] { ++ended; },
                         twoFingersOnly, maxZoom);
    }
    // Two fingers `d` apart around (cx, cy), landed one after the other with a frame after each.
    void pinchStart(double cx, double cy, double d) {
        stage->sendTouchBegin(1, cx - d / 2, cy);
        frames(1);
        stage->sendTouchBegin(2, cx + d / 2, cy);
        frames(1);
    }
    // Both moves are sent before the single frame, so the zoom works from the final pair of
    // positions and not from a half-moved pinch.
    void pinchTo(double cx, double cy, double d) {
        stage->sendTouchMove(1, cx - d / 2, cy);
        stage->sendTouchMove(2, cx + d / 2, cy);
        frames(1);
    }
    void liftAll() {
        stage->sendTouchEnd(2, 0, 0);
        stage->sendTouchEnd(1, 0, 0);
    }

    rt::Stage* stage = nullptr;
    rt::Ref<rt::Sprite> picture;
    int zoomed = 0, ended = 0, starts = 0, stops = 0;

private:
    rt::EventDispatcher::Handle zoomStarts = 0, zoomStops = 0;
};

}  // namespace

TEST_F(Zoomer2Test, PinchingScalesAboutTheFingersWithinTheLimits) {
    activate();
    EXPECT_TRUE(zoomer2::isSupport());
    pinchStart(200, 300, 100);
    EXPECT_EQ(picture->scaleX(), 1) << "the frame after a finger lands does not scale";
    EXPECT_EQ(starts, 1) << "the second finger starts a zoom";

    // The spacing doubles from 100 to 200, so the scale becomes 2. Keeping the point (200, 300)
    // fixed gives x = 200 - 200 * 2 = -200 and y = 300 - 300 * 2 = -300.
    pinchTo(200, 300, 200);
    EXPECT_EQ(picture->scaleX(), 2);
    EXPECT_EQ(picture->scaleY(), 2);
    EXPECT_EQ(picture->x(), -200) << "the point under the fingers stays put";
    EXPECT_EQ(picture->y(), -300);
    EXPECT_GT(zoomed, 0);

    // Spacing 400 asks for scale 4 and is cut to 3; spacing 20 asks for less than 1 and is raised
    // to 1.
    pinchTo(200, 300, 400);
    EXPECT_EQ(picture->scaleX(), 3) << "the ceiling";
    pinchTo(200, 300, 20);
    EXPECT_EQ(picture->scaleX(), 1) << "the floor";
    EXPECT_EQ(picture->x(), 0) << "at scale 1 the picture covers its rectangle exactly";

    liftAll();
    EXPECT_EQ(ended, 2) << "each lift that leaves at most one finger ends a gesture";
    EXPECT_EQ(stops, 2);
}

TEST_F(Zoomer2Test, APersonalCeilingAndAFixedScale) {
    activate(false, 1.5);
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 300);
    EXPECT_EQ(picture->scaleX(), 1.5);
    liftAll();
    frames(1);

    zoomer2::deactiveXMoving(true, false);
    zoomer2::deactiveYMoving(false, false);
    zoomer2::resetZoom(picture.get());
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);
    EXPECT_EQ(picture->scaleX(), 1) << "scaling is off while one pan direction is off";
}

TEST_F(Zoomer2Test, PanningFollowsTheFingersAndEasesHalfWayEachFrame) {
    activate();
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);  // scale 2 at offset (-200, -300)
    stage->sendTouchEnd(2, 0, 0);
    frames(1);  // one finger left: a new gesture starts, without a jump
    EXPECT_EQ(picture->x(), -200);

    // The target is -200 - 100 = -300, and each frame covers half of what is left: -250, then
    // -275. Halving alone would stand near -299.6 after six more frames, so the exact -300 also
    // checks that the ease finishes on its target.
    stage->sendTouchMove(1, 0, 300);  // the remaining finger was at 100
    frames(1);
    EXPECT_EQ(picture->x(), -250) << "half of the 100 px pan";
    frames(1);
    EXPECT_EQ(picture->x(), -275);
    frames(6);
    EXPECT_EQ(picture->x(), -300);

    // Past the rectangle's edges the picture is held at the edge.
    stage->sendTouchMove(1, 390, 300);
    frames(12);
    EXPECT_EQ(picture->x(), 0);
    // One stroke of 390 px takes the picture from 0 to just -390, short of the edge. The second
    // would reach -780 and is held at 400 - 800 = -400. Landing again at 390 between strokes
    // begins a new gesture there.
    for (int stroke = 0; stroke < 2; ++stroke) {
        stage->sendTouchEnd(1, 390, 300);
        frames(1);
        stage->sendTouchBegin(1, 390, 300);
        frames(1);
        stage->sendTouchMove(1, 0, 300);
        frames(12);
    }
    EXPECT_EQ(picture->x(), -400) << "400 + 800 covers the 400 wide rectangle exactly";
    liftAll();
}

TEST_F(Zoomer2Test, LiftingTheFingersMidEaseLetsThePictureArrive) {
    activate();
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);
    stage->sendTouchMove(1, 0, 300);
    stage->sendTouchMove(2, 200, 300);  // the centre moves 100 px left
    frames(1);
    ASSERT_EQ(picture->x(), -250) << "half-way";
    liftAll();
    frames(10);
    EXPECT_EQ(picture->x(), -300) << "the ease goes on without the fingers";
    EXPECT_EQ(picture->scaleX(), 2);

    // And a picture at rest is not moved by frames without fingers, even if its page moves it.
    picture->setX(-123);
    frames(5);
    EXPECT_EQ(picture->x(), -123);
}

TEST_F(Zoomer2Test, TwoFingerOnlyPicturesDoNotPanUnderOneFinger) {
    activate(true);
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);
    stage->sendTouchEnd(2, 0, 0);
    frames(1);
    stage->sendTouchMove(1, 50, 300);
    frames(5);
    EXPECT_EQ(picture->x(), -200);

    // Finger 1 stands at 50, so the new pair is 100 apart. Both then move 50 px left with the
    // spacing unchanged, a pure pan from -200 to -250. Had the earlier one-finger move been stored
    // up, the result would be -300.
    stage->sendTouchBegin(2, 150, 300);
    frames(1);
    stage->sendTouchMove(1, 0, 300);
    stage->sendTouchMove(2, 100, 300);
    frames(8);
    EXPECT_EQ(picture->x(), -250) << "two fingers pan it";
    liftAll();
}

TEST_F(Zoomer2Test, LockedOrForgottenPicturesIgnoreGestures) {
    activate();
    zoomer2::LockTarget(picture.get());
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);
    EXPECT_EQ(picture->scaleX(), 1);
    zoomer2::unLockTarget(picture.get());
    // The spacing is followed even during the lock: from 200 to 400 is a doubling, which gives 2.
    // Measured from the 100 at which the pinch began, it would be 4, cut to 3.
    pinchTo(200, 300, 400);
    EXPECT_EQ(picture->scaleX(), 2);
    liftAll();
    frames(1);

    zoomer2::resetZoom(picture.get());
    EXPECT_EQ(picture->scaleX(), 1);
    EXPECT_EQ(picture->x(), 0);

    stage->removeChild(picture.get());
    stage->addChild(picture.get());
    pinchStart(200, 300, 100);
    pinchTo(200, 300, 200);
    EXPECT_EQ(picture->scaleX(), 1) << "forgotten when it left the stage";
    liftAll();

    auto stranger = box(0, 0, 10, 10);
    EXPECT_NO_THROW(zoomer2::LockTarget(stranger.get()));
    EXPECT_NO_THROW(zoomer2::resetZoom(stranger.get()));
    EXPECT_NO_THROW(zoomer2::unLoaded(stranger.get()));
}

TEST_F(Zoomer2Test, RegisteringAgainKeepsThePlaceAndStartsFromWhereThePictureIs) {
    auto other = box(0, 0, 400, 600);
    stage->addChildAt(other.get(), 0);
    QStringList order;
    zoomer2::zoomAct(picture.get(), rt::Rectangle(0, 0, 400, 600), {}, [&] { order << u"picture"_qs; });
    zoomer2::zoomAct(other.get(), rt::Rectangle(0, 0, 400, 600), {}, [&] { order << u"other"_qs; });
    picture->setX(-50);
    picture->setScaleX(2);
    picture->setScaleY(2);
    zoomer2::zoomAct(picture.get(), rt::Rectangle(-50, 0, 400, 600), {}, [&] { order << u"picture again"_qs; });
    // Lifting the only finger ends a gesture, so one tap runs each end callback once. The first
    // callback for the picture must be replaced, not joined by a second.
    stage->sendTouchBegin(1, 200, 300);
    stage->sendTouchEnd(1, 200, 300);
    EXPECT_EQ(order, (QStringList{u"picture again"_qs, u"other"_qs})) << "same place in the order";

    pinchStart(200, 300, 100);
    // The spacing grows 1.5 times, and 2 * 1.5 = 3; starting from scale 1 would give 1.5.
    pinchTo(200, 300, 150);
    EXPECT_EQ(picture->scaleX(), 3) << "from the scale it had";
    liftAll();
}

TEST_F(Zoomer2Test, TheSystemTakingTheFingersAwayForgetsThem) {
    activate();
    pinchStart(200, 300, 100);
    // Deactivating drops the fingers held so far. If ids 1 and 2 were still remembered, the moves
    // below would widen the spacing from 100 to 200 and double the scale.
    rt::NativeApplication::nativeApplication()->deactivate();
    rt::NativeApplication::nativeApplication()->activate();
    frames(1);
    stage->sendTouchMove(1, 100, 300);
    stage->sendTouchMove(2, 300, 300);
    frames(2);
    EXPECT_EQ(picture->scaleX(), 1) << "no phantom fingers";
    liftAll();
    EXPECT_GE(ended, 1) << "an end of an unknown finger still ends the gesture";
}

// A picture in a window is deep in the screen: its parent is moved and scaled, and the picture
// stands away from the parent's origin, its rectangle given in the parent's coordinates. The
// fingers over it still zoom it.
TEST_F(Zoomer2Test, APictureInAMovedAndScaledParentZoomsUnderTheFingers) {
    auto window = rt::make<rt::Sprite>();
    window->setX(200);
    window->setY(200);
    window->setScaleX(0.5);
    window->setScaleY(0.5);
    stage->addChild(window.get());
    auto inner = box(-100, 0, 200, 300);
    window->addChild(inner.get());
    // Stage x is 200 + 0.5 * local x, so the local edges -100 and 100 fall on 150 and 250. Fingers
    // 40 apart land at 180 and 220, over the picture.
    zoomer2::zoomAct(inner.get(), rt::Rectangle(-100, 0, 200, 300));
    // On the stage the picture covers (150, 200) to (250, 350).
    pinchStart(200, 275, 40);
    pinchTo(200, 275, 80);
    EXPECT_EQ(inner->scaleX(), 2);
    liftAll();
    frames(2);
    zoomer2::unLoaded(inner.get());
}
