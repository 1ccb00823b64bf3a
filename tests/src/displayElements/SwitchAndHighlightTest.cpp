// The press highlight, the switch and the fixed-size holder, driven by presses and frame ticks
// on a device stage.
#include "ElementFixture.h"
#include "Tolvar/AnimData.h"
#include "delmora/displayElements/MovieClipDynamic.h"
#include "delmora/displayElements/ShowOnMouseOver.h"
#include "delmora/displayElements/Switch.h"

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
        light = made<ShowOnMouseOver>(QStringLiteral("ShowOnMouseOver3"));
        light->setX(300);
        light->setY(300);
        holder->addChild(light.get());
    }
    void TearDown() override {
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
    EXPECT_EQ(light->alpha(), 1);
    stage->sendMouseMove(100, 100);
    tick(30);
    EXPECT_EQ(light->alpha(), 0) << "the finger left it";

    stage->sendMouseMove(inside.x, inside.y);
    tick(30);
    ASSERT_EQ(light->alpha(), 1);
    stage->sendMouseUp(600, 900);  // released anywhere
    tick(30);
    EXPECT_EQ(light->alpha(), 0);
}

TEST_F(HighlightTest, NeverShowsInsideSomethingThatTakesNoTaps) {
    holder->setMouseEnabled(false);
    const rt::Point inside = roottest::centreOf(light.get());
    stage->sendMouseDown(inside.x, inside.y);
    tick(30);
    EXPECT_EQ(light->alpha(), 0);
    stage->sendMouseUp(inside.x, inside.y);
}

// ---- the switch ---------------------------------------------------------------------------------

TEST_F(ElementTest, SwitchTogglesOnEachPressAndItsKnobEasesAFifthOfTheWayPerFrame) {
    auto toggle = placed<Switch>(QStringLiteral("delmora.displayElements.Switch"), 384, 500);
    ASSERT_TRUE(toggle && toggle->item);
    const double y0 = toggle->Y0;
    ASSERT_GT(y0, 0) << "the art draws the knob below the origin";
    EXPECT_EQ(toggle->Y1, -y0);
    EXPECT_FALSE(toggle->status);

    roottest::tap(toggle.get());
    EXPECT_TRUE(toggle->status);
    tick();
    EXPECT_NEAR(toggle->item->y(), y0 + (-2 * y0) / 5, 1e-9);
    tick(60);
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
    EXPECT_EQ(holder->width(), 0);
    EXPECT_EQ(holder->height(), 300);
}

}  // namespace
