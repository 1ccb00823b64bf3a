// The dial of the time picker: its sectors as a finger meets them (a press, a slide while pressed,
// a desktop hover that takes nothing) and the shape of its sectors, 6.28 / n wide with slivers.
#include <gtest/gtest.h>

#include <cmath>

#include "Constants.h"
#include "delmora/pages/erja/ClockDivider.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "support/Pictures.h"
#include "support/RootTestSupport.h"

namespace {

constexpr double kCx = 384, kCy = 400, kR = 150;

rt::Point polar(double angle, double r = kR * 0.7) { return rt::Point(kCx + std::sin(angle) * r, kCy - std::cos(angle) * r); }

struct ClockDialTest : ::testing::Test {
    void SetUp() override {
        stage = roottest::profileStage(rt::DeviceProfile::iphone());
        dial = rt::make<ClockDivider>(12, kR, [this](uint32_t i) { picked.push_back(int(i)); });
        dial->setX(kCx);
        dial->setY(kCy);
        stage->addChild(dial.get());
    }
    void TearDown() override {
        stage->removeChild(dial.get());
        dial = nullptr;
        stage = nullptr;
    }
    /// The sector shown orange, or -1.
    int highlighted() const {
        int found = -1;
        for (size_t i = 0; i < dial->partsList.size(); ++i)
            if (dial->partsList[i]->colorTransform().color() == Constants::color_orange) found = int(i);
        return found;
    }

    rt::Ref<rt::Stage> stage;
    rt::Ref<ClockDivider> dial;
    std::vector<int> picked;
};

}  // namespace

TEST_F(ClockDialTest, APressTakesASectorAndAPressedSlideTakesEachOneItMeets) {
    dial->select(7);
    EXPECT_EQ(picked, std::vector<int>{7});
    EXPECT_EQ(highlighted(), 7);

    // A desktop mouse passing over the dial without a press changes nothing.
    for (double a : {0.2, 1.2, 2.2}) stage->sendMouseMove(polar(a).x, polar(a).y);
    EXPECT_EQ(picked, std::vector<int>{7});

    // A finger put down on hour 2's sector and slid clockwise to hour 4's.
    stage->sendMouseDown(polar(1.3).x, polar(1.3).y);
    for (double a : {1.5, 1.8, 2.1, 2.3}) stage->sendMouseMove(polar(a).x, polar(a).y);
    stage->sendMouseUp(polar(2.3).x, polar(2.3).y);
    EXPECT_EQ(picked, (std::vector<int>{7, 2, 3, 4}));
    EXPECT_EQ(highlighted(), 4);

    // Lifted, the pointer moves on without taking anything.
    stage->sendMouseMove(polar(5.0).x, polar(5.0).y);
    EXPECT_EQ(highlighted(), 4);
}

TEST_F(ClockDialTest, SectorsAreASixthOfThePiecesOfSixPointTwoEightWithSliversBetween) {
    EXPECT_NEAR(ClockDivider::PI2 / 12, 0.5233, 0.0001);
    struct Case {
        double angle;
        int sector;  // -1: the sliver between two sectors takes no press
    };
    const Case cases[] = {
        {0.01, 0}, {0.45, 0}, {0.515, -1},           // sector 0's outline stops at 0.50
        {0.53, 1}, {3.1416, 6}, {5.80, 11},
        {6.265, -1}, {6.279, -1},                    // after 11's last step, and the 0.0032 short of a turn
    };
    for (const Case& c : cases) {
        picked.clear();
        const rt::Point p = polar(c.angle, kR * 0.9);
        stage->sendMouseDown(p.x, p.y);
        stage->sendMouseUp(p.x, p.y);
        EXPECT_EQ(picked.empty() ? -1 : picked.back(), c.sector) << c.angle;
    }
    // Every sector reaches out to the radius, and no further.
    const rt::Rectangle bounds = dial->getBounds(dial.get());
    EXPECT_NEAR(bounds.y, -kR, 1);
    EXPECT_NEAR(bounds.x, -kR, 1);
    EXPECT_LE(bounds.x + bounds.width, kR + 0.5);
}

TEST_F(ClockDialTest, SelectingOutsideTheDialIsRefusedAndAMinuteDialHasSixtySectors) {
    dial->select(12);
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(highlighted(), -1);
    auto minutes = rt::make<ClockDivider>(60, 100);
    EXPECT_EQ(minutes->partsList.size(), 60u);
    minutes->select(59);  // with no listener given nothing is called
    EXPECT_EQ(minutes->partsList[59]->colorTransform().color(), Constants::color_orange);
}
