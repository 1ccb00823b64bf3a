#include <gtest/gtest.h>

#include "Tolvar/myMultiTouch/MouseDrag.h"
#include "UtilsTestSupport.h"
#include "runtime/display/Rectangle.h"

namespace {

// The swipe detector keeps the first stage it is set up on, so the tests share one.
rt::Stage* sharedStage() {
    static rt::Ref<rt::Stage> stage = utilstest::makeStage(400, 600);
    return stage.get();
}

class MouseDragTest : public ::testing::Test {
protected:
    void SetUp() override { MouseDrag::reset(); }
    void TearDown() override { MouseDrag::reset(); }

    // A press at (x, y), `dx` to the side after `ms` milliseconds, released.
    static void swipe(double x, double y, double dx, double ms) {
        sharedStage()->sendMouseDown(x, y);
        if (ms > 0) rt::Clock::advance(ms);
        sharedStage()->sendMouseUp(x + dx, y);
    }
    void listen(const std::optional<rt::Rectangle>& area, const QString& name) {
        MouseDrag::addFunctions([this, name] { calls << name + u" next"_qs; },
                                [this, name] { calls << name + u" previous"_qs; }, area);
    }

    QStringList calls;
};

}  // namespace

TEST_F(MouseDragTest, NothingReactsBeforeSetUp) {
    EXPECT_EQ(MouseDrag::mouseDragDelta, 0.5);
    listen(std::nullopt, u"page"_qs);
    swipe(300, 100, -250, 100);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MouseDragTest, OnlyTheAverageHorizontalSpeedCounts) {
    MouseDrag::setUp(sharedStage(), 0.7);
    EXPECT_EQ(MouseDrag::mouseDragDelta, 0.7);
    listen(std::nullopt, u"page"_qs);
    struct Case {
        double dx, ms;
        const char16_t* call;
    } cases[] = {
        {150, 200, u"page previous"},  // 0.75 px/ms to the right
        {150, 250, nullptr},           // 0.6 px/ms
        {-150, 100, u"page next"},     // 1.5 px/ms to the left
        {140, 200, nullptr},           // exactly the threshold
        {-140, 200, nullptr},
        {-400, 500, u"page next"},     // a long drag counts by its speed alone
        {150, 0, u"page previous"},    // within one millisecond: as fast as a drag can be measured
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        swipe(200, 300, c.dx, c.ms);
        EXPECT_EQ(calls, c.call ? QStringList{QString::fromUtf16(c.call)} : QStringList()) << c.dx << " px in " << c.ms << " ms";
    }
}

TEST_F(MouseDragTest, EveryRegistrationWhoseAreaHoldsTheReleaseReacts) {
    MouseDrag::setUp(sharedStage(), 0.7);
    listen(rt::Rectangle(0, 0, 400, 300), u"top"_qs);
    listen(rt::Rectangle(0, 200, 400, 400), u"bottom"_qs);
    listen(std::nullopt, u"anywhere"_qs);

    swipe(300, 100, -200, 100);
    EXPECT_EQ(calls, (QStringList{u"top next"_qs, u"anywhere next"_qs}));
    calls.clear();
    swipe(100, 250, 200, 100);
    EXPECT_EQ(calls, (QStringList{u"top previous"_qs, u"bottom previous"_qs, u"anywhere previous"_qs}));
    calls.clear();
    swipe(100, 550, 200, 100);
    EXPECT_EQ(calls, (QStringList{u"bottom previous"_qs, u"anywhere previous"_qs}));

    // A later set-up changes the threshold and keeps the registrations.
    MouseDrag::setUp(utilstest::makeStage().get(), 3);
    calls.clear();
    swipe(100, 550, 200, 100);
    EXPECT_TRUE(calls.isEmpty()) << "2 px/ms is below the new threshold";
    swipe(40, 550, 350, 100);
    EXPECT_EQ(calls.size(), 2) << "still the first stage, still the registrations";

    MouseDrag::reset();
    calls.clear();
    swipe(40, 550, 350, 100);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MouseDragTest, AStageThatIsGoneGivesWayToTheNextOne) {
    {
        auto gone = utilstest::makeStage();
        MouseDrag::setUp(gone.get(), 0.7);
    }
    MouseDrag::setUp(sharedStage(), 0.7);
    listen(std::nullopt, u"page"_qs);
    swipe(300, 100, -250, 100);
    EXPECT_EQ(calls, QStringList{u"page next"_qs});
}
