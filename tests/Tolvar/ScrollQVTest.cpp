/*
 * Exercises a single ScrollQV on a list: set-up, dragging, gliding, the spring at the edges, page
 * snapping, the wheel, the bar and positions set from code. The fixture puts the content in a
 * holder on a stage; constructing a scroller places the content at its window and adds a cover, a
 * bar and a mask beside it. Input goes in through a Finger or the stage's wheel event, time passes
 * only through frames(), and results are read from the content's position and the parts' state.
 * Expected distances leave out a drag's first move, which is spent on claiming the gesture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "ScrollTestSupport.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/ScrollQVEvent.h"
#include "runtime/display/MouseEvent.h"

using utilstest::box;
using utilstest::Finger;
using utilstest::frames;

namespace {

// A 300 × 2000 list in a holder on a 400 × 600 stage, shown through a 300 × 500 window at the
// holder's origin.
class ScrollQVTest : public ::testing::Test {
protected:
    // The holder stays at the stage's origin, so unless a test scales it, window coordinates and
    // the finger's stage coordinates are the same.
    void SetUp() override {
        stage = utilstest::makeStage(400, 600);
        holder = rt::make<rt::Sprite>();
        stage->addChild(holder.get());
        content = utilstest::rowsSprite(40);
        holder->addChild(content.get());
    }
    void TearDown() override {
        // The effect switch is static and outlives the fixture, so it is turned off here to keep
        // one test from changing how scrollers start in the next.
        ScrollQV::showScrollEfect(false);
        stage->removeChildren();
        frames(1);
    }

    // Makes a scroller that is free vertically and measures its content, since no content
    // rectangle is given.
    rt::Ref<ScrollQV> vertical(const rt::Rectangle& window = rt::Rectangle(0, 0, 300, 500)) {
        auto s = rt::make<ScrollQV>(content.get(), window, std::nullopt, true);
        frames(1);  // the mask is set on the next turn
        return s;
    }
    // The parts the scroller puts beside the content: the cover over the window while a drag is
    // claimed, and the vertical bar.
    rt::Sprite* locker() const { return dynamic_cast<rt::Sprite*>(holder->getChildAt(1)); }
    // The index relies on the order in the holder: content 0, cover 1, vertical bar 2, mask 3. It
    // holds while the content is the only child the test itself put there.
    rt::Sprite* verticalBar() const { return dynamic_cast<rt::Sprite*>(holder->getChildAt(2)); }

    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Sprite> holder;
    rt::Ref<rt::Sprite> content;
};

// The distance the content moves in each of the next `n` frames.
std::vector<double> steps(const rt::DisplayObject* o, int n, bool horizontal = false) {
    // Keeps the previous position and stores differences, so a content going from -70 to -79 to
    // -87 gives -9 and -8. The first entry belongs to the first frame run here, which makes it the
    // speed right after a release.
    std::vector<double> out;
    double last = horizontal ? o->x() : o->y();
    for (int i = 0; i < n; ++i) {
        frames(1);
        const double now = horizontal ? o->x() : o->y();
        out.push_back(now - last);
        last = now;
    }
    return out;
}

}  // namespace

TEST_F(ScrollQVTest, SetUpMasksTheContentAndPutsItsPartsBesideIt) {
    // An odd starting place, so that finding the content at 20 below shows that the scroller moved
    // it there.
    content->setY(77);
    auto scroller = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 20, 300, 500), std::nullopt, true);
    EXPECT_EQ(content->y(), 20) << "the content starts at the window's corner";
    EXPECT_EQ(content->mask(), nullptr) << "the mask comes on the next turn of the event loop";
    frames(1);
    // An ASSERT, because the next lines go through the mask pointer.
    ASSERT_NE(content->mask(), nullptr);
    EXPECT_EQ(content->mask()->parent(), holder.get());
    EXPECT_EQ(content->mask()->getBounds(holder.get()), rt::Rectangle(0, 20, 300, 500));
    EXPECT_EQ(holder->numChildren(), 4) << "content, cover, vertical bar, mask";
    EXPECT_FALSE(locker()->visible());
    EXPECT_EQ(verticalBar()->alpha(), 0);

    // Only the window shows.
    auto marker = box(0, 540, 300, 40, QString(), 0xFF0000);
    content->addChild(marker.get());
    // The rows are light, so a black stage makes it visible in the pixels where the mask cuts them
    // off.
    stage->setColor(0x000000);
    const QImage screen = stage->renderImage();
    // The window ends at 20 + 500 = 520, so y 530 would show a row if the mask were not applied.
    // The bit mask drops the alpha byte before comparing.
    EXPECT_EQ(screen.pixel(150, 530) & 0xFFFFFF, 0u) << "below the window, nothing of the content";
    EXPECT_NE(screen.pixel(150, 300) & 0xFFFFFF, 0u);
}

TEST_F(ScrollQVTest, WhichAxesMove) {
    struct Case {
        const char* what;
        std::optional<rt::Rectangle> rect;
        bool freeTD;
        bool moves;
    } cases[] = {
        {"measured content on no free axis", std::nullopt, false, false},
        {"a given content rectangle taller than the window", rt::Rectangle(0, 0, 300, 2000), false, true},
        {"a given content rectangle that fits", rt::Rectangle(0, 0, 300, 400), false, false},
        {"a free axis", std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With neither a free axis nor a content rectangle the scroller stays still, even though
        // the list is taller than the window. A given rectangle moves only if it exceeds the
        // window: 2000 against 500 does, 400 does not.
        auto scroller = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 500), c.rect, c.freeTD);
        frames(1);
        Finger f(stage.get());
        f.press(150, 400);
        f.drag(0, -20, 5);
        EXPECT_EQ(content->y() < 0, c.moves);
        f.release();
        frames(60);
        // Ends this row's scroller once its glide has run out, and the list goes back to 0, so
        // that the next row starts from the same state.
        scroller->unLoad();
        content->setY(0);
    }
}

TEST_F(ScrollQVTest, PressesThatStartNothing) {
    auto scroller = vertical(rt::Rectangle(0, 0, 300, 300));
    Finger f(stage.get());
    // Runs 30 frames after the release before reading the position, so a glide would be noticed as
    // well as a direct movement.
    auto dragFrom = [&](double x, double y) {
        f.press(x, y);
        f.drag(0, -20, 4);
        f.release();
        frames(30);
        return content->y();
    };
    EXPECT_EQ(dragFrom(150, 450), 0) << "outside the window";
    stage->sendMouseWheel(150, 450, -1);
    frames(5);
    EXPECT_EQ(content->y(), 0) << "the wheel outside the window";

    // Hides the parent rather than the content, so the scroller has to take its ancestors'
    // visibility into account.
    holder->setVisible(false);
    EXPECT_EQ(dragFrom(150, 200), 0) << "hidden content";
    holder->setVisible(true);

    scroller->lock();
    EXPECT_EQ(dragFrom(150, 200), 0) << "a locked scroller";
    stage->sendMouseWheel(150, 200, -1);
    frames(5);
    EXPECT_EQ(content->y(), 0);
    scroller->unLock();
    // The control for the checks above: the same gesture does scroll once nothing stands in its
    // way, so the zeros were not caused by a press that could never work.
    EXPECT_LT(dragFrom(150, 200), 0) << "unlocked, the same drag scrolls";

    scroller->unLoad();
    content->graphics()->clear();
    content->graphics()->beginFill(0);
    content->graphics()->drawRect(0, 0, 300, 200);
    // The content is now 200 high in a window of 300. The new scroller puts it back at the
    // window's corner, which is why 0 is expected again after the scrolling above.
    auto fits = vertical(rt::Rectangle(0, 0, 300, 300));
    EXPECT_EQ(dragFrom(150, 200), 0) << "content that fits the window";
}

TEST_F(ScrollQVTest, ATapMovesNothingAndReachesTheItemUnderTheFinger) {
    auto scroller = vertical();
    auto item = box(0, 100, 300, 50);
    content->addChild(item.get());
    int clicks = 0, tries = 0;
    item->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event&) { ++clicks; });
    // Listening on the stage shows that the request travels up beyond the content, where scrollers
    // further out can hear it.
    stage->addEventListener(ScrollQVEvent::TRY_TO_SCROLL, [&](rt::Event&) { ++tries; });

    Finger f(stage.get());
    f.press(150, 120);
    f.drag(0, 4, 2);  // 8 px: not a drag
    EXPECT_EQ(content->y(), 0);
    EXPECT_FALSE(locker()->visible());
    // The scroller takes a step for the pointer move and another for the frame after it, so two
    // moves make four requests.
    EXPECT_EQ(tries, 4) << "every step asks the scrollers around to give way";
    f.release();
    EXPECT_EQ(clicks, 1);
    frames(10);
    EXPECT_EQ(content->y(), 0);

    // A drag that starts on the item takes the gesture: the release does not click it.
    f.press(150, 120);
    f.drag(0, -15, 4);
    // The content followed the finger by 3 × 15 = 45 px, so the item now spans 55 to 105 and the
    // finger at 60 is still over it. The missing click is therefore due to the claimed drag and
    // not to the finger having left the item.
    EXPECT_TRUE(locker()->visible());
    f.release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(locker()->visible());
}

TEST_F(ScrollQVTest, AClaimedDragFollowsTheFingerInTheParentsScale) {
    auto scroller = vertical();
    Finger f(stage.get());
    f.press(150, 400);
    f.move(0, -15);  // the move's step compares the previous step's pointer; the frame after it claims
    EXPECT_TRUE(locker()->visible());
    EXPECT_EQ(content->y(), 0) << "the travel that claims the gesture does not move the content";
    f.move(0, -15);
    EXPECT_EQ(content->y(), -15);
    // Four more moves of 15 on top of the first counted one give 75. Turning back afterwards costs
    // no new claiming move: 2 × 25 brings it to -25.
    f.drag(0, -15, 4);
    EXPECT_EQ(content->y(), -75) << "one to one once claimed";
    f.drag(0, 25, 2);
    EXPECT_EQ(content->y(), -25);
    f.release();

    // In a parent scaled by 2 the content moves half as far in its parent's coordinates, which
    // is the finger's distance on the screen.
    scroller->unLoad();
    content->setY(0);
    holder->setScaleX(2);
    holder->setScaleY(2);
    // In a holder scaled by 2 this window covers 300 × 500 on the stage, so the press at 150, 400
    // is inside it.
    auto scaled = vertical(rt::Rectangle(0, 0, 150, 250));
    f.press(150, 400);
    f.drag(0, -20, 5);
    // Four counted moves of 20 are 80 px on the stage, and 80 / 2 = 40 in the holder's
    // coordinates.
    EXPECT_EQ(content->y(), -40);
    f.release();
}

TEST_F(ScrollQVTest, ReleaseGlidesAtTheFingersSpeedAndAFlickGoesFurther) {
    auto scroller = vertical();
    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -10, 8);
    f.release();
    const double releasedAt = content->y();
    std::vector<double> slow = steps(content.get(), 3);
    EXPECT_LT(slow[0], -5) << "on at about the finger's speed";
    EXPECT_GT(slow[0], -10);
    EXPECT_NEAR(slow[1] / slow[0], 0.94, 1e-9) << "friction";
    frames(100);
    const double slowGlide = releasedAt - content->y();
    // With each step 0.94 of the one before, a first step of 5 px adds up to nearly 5 / 0.06 = 83
    // px, so 50 leaves room for the glide being cut short.
    EXPECT_GT(slowGlide, 50);

    // Puts the list back at its start and stops it, so the flick is measured from the same place
    // with no speed left over.
    scroller->reset();
    f.press(150, 450);
    f.drag(0, -40, 6);
    f.release();
    const double flickedAt = content->y();
    std::vector<double> fast = steps(content.get(), 1);
    EXPECT_LT(fast[0], -40) << "a flick faster than 20 px a frame adds its average";
    frames(100);
    // The finger moved only four times as fast, but the glide must be over ten times as long,
    // which the extra push for a fast flick brings about.
    EXPECT_GT(flickedAt - content->y(), 10 * slowGlide);
}

TEST_F(ScrollQVTest, AFingerHeldStillBeforeReleaseLeavesTheContentWhereItIs) {
    auto scroller = vertical();
    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -30, 6);
    // The pause makes the earlier speed out of date, so the release has nothing to glide on with.
    // Without it the same drag would carry on.
    frames(4);  // more than 100 ms without moving
    const double at = content->y();
    f.release();
    frames(30);
    EXPECT_EQ(content->y(), at);
}

TEST_F(ScrollQVTest, PastAnEdgeTheContentWaitsForTheReleaseThenSpringsBack) {
    auto scroller = vertical();
    Finger f(stage.get());
    f.press(150, 100);
    f.drag(0, 20, 7);
    // Six counted moves of 20 past the top edge. An ASSERT, since the spring figures below are
    // derived from this overshoot.
    ASSERT_EQ(content->y(), 120);
    frames(5);
    EXPECT_EQ(content->y(), 120) << "no resistance and no spring while pressed";
    f.release();
    frames(1);
    // The overshoot is 120, a tenth of it is 12, and 120 - 12 = 108.
    EXPECT_DOUBLE_EQ(content->y(), 108) << "a tenth of the overshoot in the first frame";
    double lowest = content->y();
    // Follows the lowest position frame by frame, because a swing past the edge that corrected
    // itself would not show in the final position.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        lowest = std::min(lowest, content->y());
    }
    EXPECT_NEAR(content->y(), 0, 0.5);
    EXPECT_GT(lowest, -1) << "it comes to rest at the edge without swinging past it";

    // The far edge: pulled up beyond the end, it comes back to show the last rows.
    scroller->setPose(NAN, -1500);
    f.press(150, 400);
    // Starts at the end of the list, 500 - 2000 = -1500, and pulls 100 px further to -1600, so the
    // spring has to bring it back.
    f.drag(0, -20, 6);
    f.release();
    frames(90);
    EXPECT_NEAR(content->y(), -1500, 0.5);
}

TEST_F(ScrollQVTest, InReverseModeTheContentRestsOnTheWindowsBottom) {
    // A content that grows upwards from its origin, like a conversation.
    content->graphics()->clear();
    content->graphics()->beginFill(0x808080);
    content->graphics()->drawRect(0, -2000, 300, 2000);
    auto scroller = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 500), std::nullopt, true, false, true, true);
    frames(1);
    // The drawing lies above the content's origin, so an origin at 500 puts its last line on the
    // window's lower edge.
    EXPECT_EQ(content->y(), 500);
    Finger f(stage.get());
    f.press(150, 300);
    f.drag(0, -30, 5);
    // Holding still lets the finger's speed lapse, so the return to 500 comes from the spring
    // alone.
    frames(4);
    f.release();
    EXPECT_LT(content->y(), 500);
    frames(90);
    EXPECT_NEAR(content->y(), 500, 0.5);
    // This comes to 370, the window's height less the margins and the bar's own 125.
    EXPECT_EQ(verticalBar()->y(), 500 - 1 - 4 - 125) << "the bar stands at the end of its track";
}

TEST_F(ScrollQVTest, PagesSnapToWholePageWidths) {
    content->graphics()->clear();
    content->graphics()->beginFill(0x808080);
    content->graphics()->drawRect(0, 0, 1200, 300);
    // The content rectangle opens the horizontal axis, 1200 against a window of 300, and the last
    // argument is the page width.
    auto scroller = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 300), rt::Rectangle(0, 0, 1200, 300),
                                       false, false, true, false, false, 300);
    frames(1);
    struct Case {
        double releasedAt, settlesAt;
    } cases[] = {{-420, -300}, {-460, -600}, {-100, 0}, {-1000, -900}};
    // The nearest page wins: -420 is 1.4 pages and goes to the first, -300, while -460 is 1.53
    // pages and goes to the second, -600.
    for (const Case& c : cases) {
        scroller->setAbsolutePose(c.releasedAt);
        frames(150);
        EXPECT_NEAR(content->x(), c.settlesAt, 1) << c.releasedAt;
    }

    // A flick carries the content across pages, and it still comes to rest on one.
    scroller->setAbsolutePose(0);
    Finger f(stage.get());
    f.press(250, 150);
    // The finger itself moves the content by 3 × 30 = 90 px, less than half a page, which would
    // snap back to 0. Reaching the next page or beyond therefore depends on the glide.
    f.drag(-30, 0, 4);
    f.release();
    frames(150);
    const double pages = content->x() / 300;
    // A tolerance of 0.005 pages is 1.5 px at this width.
    EXPECT_NEAR(pages, std::round(pages), 0.005);
    EXPECT_LT(content->x(), -299);
}

// However it moved, a scroller comes to rest exactly where it belongs and then changes nothing,
// so a settled screen is not drawn again.
TEST_F(ScrollQVTest, EveryMotionComesToAnExactRestAndThenChangesNothing) {
    auto scroller = vertical();
    Finger f(stage.get());
    struct Case {
        const char* motion;
        std::function<void()> start;
        double restsAt;  // NAN: anywhere in range
    } cases[] = {
        {"a glide", [&] { f.press(150, 450); f.drag(0, -10, 8); f.release(); }, NAN},
        {"the spring at the top", [&] { scroller->setPose(NAN, 0); f.press(150, 100); f.drag(0, 40, 7); f.release(); }, 0},
        {"the spring at the bottom", [&] { scroller->setPose(NAN, -1500); f.press(150, 400); f.drag(0, -40, 6); f.release(); }, -1500},
        {"the wheel", [&] { scroller->setPose(NAN, -500); stage->sendMouseWheel(150, 250, -3); }, NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        // The later motions set their own position first, so no row depends on where the one
        // before it came to rest.
        c.start();
        frames(240);
        const double at = content->y();
        if (!std::isnan(c.restsAt)) EXPECT_EQ(at, c.restsAt);
        // The generation is compared before and after ten further frames, which catches a change
        // to the display even if the content's position looks settled.
        const quint64 shown = rt::DisplayObject::displayGeneration();
        frames(10);
        EXPECT_EQ(rt::DisplayObject::displayGeneration(), shown) << "moved at " << content->y();
    }
}

TEST_F(ScrollQVTest, AnEmptyContentKeepsItsBarInPlaceAndChangesNothing) {
    // A list not filled yet.
    content->graphics()->clear();
    content->removeChildren();
    auto scroller = vertical();
    frames(2);
    // The bar's size and place depend on the window's share of the content, and an empty content
    // has a height of 0. The result must still be a finite number.
    ASSERT_TRUE(std::isfinite(verticalBar()->y()));
    const quint64 shown = rt::DisplayObject::displayGeneration();
    frames(10);
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), shown);
}

TEST_F(ScrollQVTest, SnappedPagesAndTheReverseModeComeToAnExactRestToo) {
    content->graphics()->clear();
    content->graphics()->beginFill(0x808080);
    content->graphics()->drawRect(0, 0, 1200, 300);
    auto pages = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 300), rt::Rectangle(0, 0, 1200, 300), false,
                                    false, true, false, false, 300);
    frames(1);
    pages->setAbsolutePose(-420);
    frames(240);
    // An exact comparison, unlike the tolerance of 1 px in the page test above: a remainder of a
    // fraction would keep the screen being redrawn.
    EXPECT_EQ(content->x(), -300);
    quint64 shown = rt::DisplayObject::displayGeneration();
    frames(10);
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), shown) << "pages moved at " << content->x();

    pages = nullptr;
    stage->removeChildren();
    // Replaces the fixture's own holder and content, so the reverse scroller starts on a fresh
    // tree without the pages or their parts.
    holder = rt::make<rt::Sprite>();
    stage->addChild(holder.get());
    content = rt::make<rt::Sprite>();
    holder->addChild(content.get());
    content->graphics()->beginFill(0x808080);
    content->graphics()->drawRect(0, -2000, 300, 2000);
    auto reverse = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 500), std::nullopt, true, false, true, true);
    frames(1);
    Finger f(stage.get());
    f.press(150, 300);
    f.drag(0, -30, 5);
    // Released straight from the drag, without a pause, so the spring also has to absorb the
    // finger's speed before the content settles at 500.
    f.release();
    frames(240);
    EXPECT_EQ(content->y(), 500);
    shown = rt::DisplayObject::displayGeneration();
    frames(10);
    EXPECT_EQ(rt::DisplayObject::displayGeneration(), shown) << "reverse moved at " << content->y();
}

TEST_F(ScrollQVTest, TheWheelPushesByEightPerNotch) {
    auto scroller = vertical();
    scroller->setPose(NAN, -500);
    struct Case {
        int delta;
        double firstStep;
    } cases[] = {{3, 8 * 0.94}, {-1, -8 * 0.94}, {0, -8 * 0.94}};
    // Only the sign of the delta counts: 3 pushes as far as a single notch, and 0 is treated like
    // a negative one. The push of 8 has had friction applied once by the first step, 8 × 0.94 =
    // 7.52.
    for (const Case& c : cases) {
        scroller->setPose(NAN, -500);
        stage->sendMouseWheel(150, 250, c.delta);
        // Just one frame has run since the previous row's push, so an exact value here also shows
        // that nothing of that push is left.
        EXPECT_NEAR(steps(content.get(), 1)[0], c.firstStep, 1e-9) << c.delta;
    }
}

TEST_F(ScrollQVTest, TheBarShowsWhereTheWindowIsAndFadesWhenTheMotionStops) {
    auto scroller = vertical();
    rt::Sprite* bar = verticalBar();
    // The bar's height is 500 × 500 / 2000 = 125.
    EXPECT_EQ(bar->height(), 125) << "the window's share of the content";
    EXPECT_EQ(bar->y(), 5);
    EXPECT_EQ(bar->x(), 295);

    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -20, 4);
    EXPECT_GT(bar->alpha(), 0.5) << "shown while dragging";
    f.release();
    frames(120);
    // Accepts values below zero as well, since what matters is that the bar is no longer visible.
    EXPECT_LE(bar->alpha(), 0);

    scroller->setPose(NAN, -1500);
    frames(1);
    EXPECT_EQ(bar->y(), 370) << "at the end of the track at the end of the content";
    scroller->setPose(NAN, -750);
    frames(1);
    // The bar's top runs from 5 to 370, a distance of 365. Half of the 1500 px scroll range gives
    // 5 + 182.5 = 187.5.
    EXPECT_NEAR(bar->y(), 5 + 365 * 0.5, 1e-9);
}

TEST_F(ScrollQVTest, AFreeAxisFollowsTheContentsSize) {
    auto scroller = vertical();
    EXPECT_EQ(verticalBar()->height(), 125);
    // Doubles the content to 4000 while the scroller is attached, so the bar must shrink to 500 ×
    // 500 / 4000 = 62.5 without a new set-up.
    content->addChild(box(0, 2000, 300, 2000).get());
    frames(1);
    EXPECT_EQ(verticalBar()->height(), 62.5) << "redrawn for the grown content";

    // Shrinking below the window ends the press on the next frame.
    Finger f(stage.get());
    f.press(150, 450);
    f.drag(0, -20, 4);
    const double at = content->y();
    content->removeChildren();
    content->graphics()->clear();
    content->graphics()->beginFill(0);
    content->graphics()->drawRect(0, 0, 300, 200);
    frames(1);
    EXPECT_FALSE(locker()->visible());
    f.drag(0, -20, 3);
    // The finger goes on moving up, so a press that was still active would lower y below the
    // recorded value; a rise can only come from the spring.
    EXPECT_GT(content->y(), at) << "the finger no longer moves it; the spring takes it back";
    f.release();
}

// A measured content scrolls from its origin to its bottom edge: a sign drawn above the origin
// (pulled into view over a list) leaves no blank under the last row, and a margin above the first
// row does not cut the last one off.
TEST_F(ScrollQVTest, AMeasuredContentEndsWithItsLastRowAtTheWindowsBottom) {
    struct Case {
        const char* name;
        double rowsTop;
        bool signAbove;
        double restY;  // where the content rests pulled past its end
    };
    const Case cases[] = {
        {"rows from the origin", 0, false, 500 - 2000},
        {"a sign above the origin", 0, true, 500 - 2000},
        {"a margin above the first row", 40, false, 500 - 2040},
    };
    for (const Case& c : cases) {
        // Each row gets a content of its own, and clearing the holder first takes away the
        // previous content together with its scroller's parts.
        holder->removeChildren();
        content = rt::make<rt::Sprite>();
        auto rows = utilstest::rowsSprite(40);
        rows->setY(c.rowsTop);
        content->addChild(rows.get());
        if (c.signAbove) content->addChild(box(0, -80, 300, 80).get());
        holder->addChild(content.get());
        auto scroller = vertical();
        // Starts beyond the end of every case, the furthest being -1540, and the drag pulls
        // further still. The resting place is thus found by the spring and not by the drag
        // stopping early.
        scroller->setPose(NAN, -1600);
        Finger f(stage.get());
        f.press(150, 400);
        f.drag(0, -20, 6);
        f.release();
        frames(120);
        // The bottom edge decides, not the total height. The sign makes the content 2080 high, but
        // its last row still ends at 2000, so it rests at -1500 and not -1580.
        EXPECT_NEAR(content->y(), c.restY, 0.5) << c.name;
    }
}

TEST_F(ScrollQVTest, PositionsFromCode) {
    auto scroller = vertical(rt::Rectangle(10, 20, 300, 500));
    scroller->setPose(NAN, -100);
    // setPose counts from the window's corner, 20 - 100 = -80, whereas setAbsolutePose below sets
    // the parent's coordinate directly. NAN leaves an axis as it is, so x stays at the window's
    // 10.
    EXPECT_EQ(content->y(), -80);
    EXPECT_EQ(content->x(), 10);
    scroller->setAbsolutePose(NAN, -100);
    EXPECT_EQ(content->y(), -100);
    EXPECT_TRUE(scroller->isInRange());
    scroller->setPose(NAN, 40);
    EXPECT_FALSE(scroller->isInRange()) << "pulled below the window's top";
    scroller->stepSlide(0, -10);
    EXPECT_LT(steps(content.get(), 1)[0], 0);
    scroller->reset();
    EXPECT_EQ(content->y(), 20);
    frames(10);
    EXPECT_EQ(content->y(), 20) << "reset stops the glide";
    // The last row meets the window's bottom at 500 - 2000 = -1500, so -1501 is one pixel too far
    // and still accepted, while -1502 is not.
    scroller->setPose(NAN, -1501);
    EXPECT_TRUE(scroller->isInRange()) << "within a pixel of covering the window";
    scroller->setPose(NAN, -1502);
    EXPECT_FALSE(scroller->isInRange());
}

TEST_F(ScrollQVTest, TheEntranceEffectFliesTheContentInAndBack) {
    ScrollQV::showScrollEfect(true);
    EXPECT_TRUE(ScrollQV::lastScrollEffect());
    auto scroller = vertical();
    // One frame has already run inside vertical(), and the content is still well below its place,
    // on its way in.
    EXPECT_GT(content->y(), 50);
    frames(90);
    EXPECT_NEAR(content->y(), 0, 0.5);

    // The switch is still on here; the sixth argument, false, opts this one scroller out, so its
    // content stands at the window's corner at once.
    auto declined = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 0, 300, 500), std::nullopt, true, false, false);
    EXPECT_EQ(content->y(), 0) << "a scroller that declines the effect";
}

TEST_F(ScrollQVTest, ANewScrollerOrLeavingTheStageEndsTheOldOne) {
    auto first = vertical();
    auto second = rt::make<ScrollQV>(content.get(), rt::Rectangle(0, 50, 300, 400), std::nullopt, true);
    frames(1);
    EXPECT_EQ(holder->numChildren(), 4) << "the first one took its parts away";
    EXPECT_EQ(content->y(), 50);
    Finger f(stage.get());
    f.press(150, 400);
    f.drag(0, -20, 5);
    f.release();
    // Four counted moves of 20 make 80. If the first scroller were still listening, the content
    // would move by both. No frame runs after the release, so no glide is included.
    EXPECT_EQ(content->y(), 50 - 80) << "one scroller moves it, not two";

    holder->removeChild(content.get());
    EXPECT_EQ(holder->numChildren(), 0) << "mask, cover and bar leave with it";
    // Coming back to the stage does not revive the scroller: the drag below must leave the content
    // where it was, and a new scroller would be needed to move it.
    holder->addChild(content.get());
    const double at = content->y();
    f.press(150, 300);
    f.drag(0, -20, 5);
    f.release();
    frames(10);
    EXPECT_EQ(content->y(), at) << "not set up again";
}
