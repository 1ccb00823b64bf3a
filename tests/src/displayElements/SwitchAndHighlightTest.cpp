// The press highlight, the switch and the fixed-size holder, driven by presses and frame ticks
// on a device stage.
#include "ElementFixture.h"
#include "Tolvar/AnimData.h"
#include "delmora/displayElements/MovieClipDynamic.h"
#include "delmora/displayElements/ShowOnMouseOver.h"
#include "delmora/displayElements/Switch.h"
#include "runtime/art/ArtLibrary.h"

using elementtest::ElementTest;
using elementtest::tick;
using rt::Ref;

namespace {

// ---- the press highlight ------------------------------------------------------------------------

struct HighlightTest : ElementTest {
    Ref<rt::Sprite> holder = rt::make<rt::Sprite>();
    Ref<ShowOnMouseOver> light;
    void SetUp() override {
        ElementTest::SetUp();
        page->addChild(holder.get());
        // Made and not placed, because it belongs in the holder, whose mouse setting one test
        // changes, and not directly on the page.
        light = made<ShowOnMouseOver>(QStringLiteral("ShowOnMouseOver3"));
        light->setX(300);
        light->setY(300);
        holder->addChild(light.get());
    }
    void TearDown() override {
        // Drops the highlight's animation data before the page is emptied, so no fade is left
        // behind for the next test.
        AnimData::deleteDataAbout(light.get());
        ElementTest::TearDown();
    }
};

TEST_F(HighlightTest, FadesInUnderAHeldFingerAndOutWhenItLeavesOrLifts) {
    ASSERT_EQ(light->alpha(), 0);
    const rt::Point inside = roottest::centreOf(light.get());
    stage->sendMouseDown(100, 100);  // a press that starts outside
    tick(5);
    EXPECT_EQ(light->alpha(), 0);
    stage->sendMouseMove(inside.x, inside.y);  // and moves over it while held
    tick(30);
    // The comparison is exact, so the fade has to land on 1 within the 30 frames and not merely
    // come close.
    EXPECT_EQ(light->alpha(), 1);
    stage->sendMouseMove(100, 100);
    tick(30);
    EXPECT_EQ(light->alpha(), 0) << "the finger left it";

    stage->sendMouseMove(inside.x, inside.y);
    tick(30);
    // Fatal, because a highlight that never lit again would pass the check after the release.
    ASSERT_EQ(light->alpha(), 1);
    // The finger lifts away from the highlight with no move before it, so the release alone has to
    // start the fade.
    stage->sendMouseUp(600, 900);  // released anywhere
    tick(30);
    EXPECT_EQ(light->alpha(), 0);
}

TEST_F(HighlightTest, NeverShowsInsideSomethingThatTakesNoTaps) {
    holder->setMouseEnabled(false);
    const rt::Point inside = roottest::centreOf(light.get());
    stage->sendMouseDown(inside.x, inside.y);
    // As many frames as a full fade gets above, so zero means that it never started and not that
    // it is late.
    tick(30);
    EXPECT_EQ(light->alpha(), 0);
    stage->sendMouseUp(inside.x, inside.y);
}

// The highlight as the art places it, inside a button: dark once the button is on the stage,
// and still lighting under a finger after the button was moved into another holder, as a row
// takes in the buttons of its form.
TEST_F(HighlightTest, InAButtonItStartsDarkAndStillLightsAfterTheButtonMoved) {
    // The rectangle is fully transparent: it gives the button an 88 by 88 area of its own without
    // hiding the highlight.
    ASSERT_TRUE(rt::ArtLibrary::loadText(QStringLiteral(
        "<library><symbol name=\"HighlightedTestButton\">"
        "<rect width=\"88\" height=\"88\" fill=\"#ffffff\" fillAlpha=\"0\"/>"
        "<use symbol=\"ShowOnMouseOver3\" name=\"press_mc\"/>"
        "</symbol></library>")));
    auto button = rt::ArtLibrary::instantiate(QStringLiteral("HighlightedTestButton")).cast<rt::MovieClip>();
    ASSERT_TRUE(button);
    // A plain pointer is enough, since the button holds the highlight and is itself held until the
    // test ends.
    auto* press = dynamic_cast<ShowOnMouseOver*>(button->getChildByName(QStringLiteral("press_mc")));
    ASSERT_TRUE(press);
    page->addChild(button.get());
    tick();
    EXPECT_EQ(press->alpha(), 0) << "dark on arrival";

    auto row = rt::make<rt::Sprite>();
    row->setX(200);
    row->setY(400);
    page->addChild(row.get());
    // Adding the button to the row takes it off the page, with no removal in between.
    row->addChild(button.get());
    tick();
    EXPECT_EQ(press->alpha(), 0);
    // Taken after the move, since the row's offset of (200, 400) has shifted the button on the
    // stage.
    const rt::Point inside = roottest::centreOf(button.get());
    stage->sendMouseDown(inside.x, inside.y);
    tick(30);
    EXPECT_EQ(press->alpha(), 1) << "lit under the finger in its new place";
    stage->sendMouseUp(inside.x, inside.y);
    tick(30);
    EXPECT_EQ(press->alpha(), 0);
    // The fixture's TearDown clears the data of its own highlight only, so this one is cleared
    // here.
    AnimData::deleteDataAbout(press);
}

// ---- the switch ---------------------------------------------------------------------------------

TEST_F(ElementTest, SwitchTogglesOnEachPressAndItsKnobEasesAFifthOfTheWayPerFrame) {
    auto toggle = placed<Switch>(QStringLiteral("delmora.displayElements.Switch"), 384, 500);
    ASSERT_TRUE(toggle && toggle->item);
    // The knob's resting place comes from the art and is read before the first tap; the on
    // position mirrors it about the origin.
    const double y0 = toggle->Y0;
    ASSERT_GT(y0, 0) << "the art draws the knob below the origin";
    EXPECT_EQ(toggle->Y1, -y0);
    EXPECT_FALSE(toggle->status);

    roottest::tap(toggle.get());
    EXPECT_TRUE(toggle->status);
    tick();
    // The knob has 2 * y0 to go and covers a fifth of it: with y0 = 10 it moves from 10 to 6.
    EXPECT_NEAR(toggle->item->y(), y0 + (-2 * y0) / 5, 1e-9);
    tick(60);
    // Each frame leaves four fifths of the distance, so the knob nears its target without a last
    // step. After 61 frames about a millionth is left, hence the tolerance.
    EXPECT_NEAR(toggle->item->y(), -y0, 0.01);

    roottest::tap(toggle.get());
    EXPECT_FALSE(toggle->status);
    tick(60);
    EXPECT_NEAR(toggle->item->y(), y0, 0.01);
}

TEST(MovieClipDynamicTest, ReportsTheSizeItWasMadeWithWhateverItHolds) {
    auto holder = rt::make<MovieClipDynamic>(0, 300);
    auto picture = rt::make<rt::Sprite>();
    picture->graphics()->beginFill(0x1f5c7a);
    picture->graphics()->drawRect(0, 0, 900, 600);
    holder->addChild(picture.get());
    // The picture would make an ordinary sprite 900 by 600. Zero counts as a given width too and
    // is not replaced by the content's.
    EXPECT_EQ(holder->width(), 0);
    EXPECT_EQ(holder->height(), 300);
}

}  // namespace
