/*
 * Checks how CPUController classifies frames by the time between them. The fixture subscribes to
 * three report events, frameAfter moves the clock and broadcasts ENTER_FRAME, and the tests read
 * the collected reports and lastStatus. The controller's state is static and outlives a test, so
 * the cases allow for an earlier setUp.
 */
#include <gtest/gtest.h>

#include "Tolvar/utils/CPUController.h"
#include "Tolvar/utils/CPUEvents.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"

namespace {

// Frames are sent by hand here, so the gaps between them are exact.
class CPUControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRate_ = rt::Clock::frameRate();
        // Rate 0 leaves frameAfter as the source of frames; TearDown restores the saved rate for
        // later tests.
        rt::Clock::setFrameRate(0);
        for (const QString& type : {CPUEvents::PERVECT_CPU, CPUEvents::SLOW_CPU, CPUEvents::DOWN_CPU})
            handles_.emplace_back(type, CPUController::eventDispatcher()->addEventListener(
                                            type, [this](rt::Event& e) { reports << e.type(); }));
    }
    void TearDown() override {
        for (const auto& [type, handle] : handles_) CPUController::eventDispatcher()->removeEventListener(type, handle);
        rt::Clock::setFrameRate(savedRate_);
    }
    static void frameAfter(double ms) {
        rt::Clock::advance(ms);
        rt::EventDispatcher::broadcast(rt::Event::ENTER_FRAME);
    }

    QStringList reports;

private:
    double savedRate_ = 30;
    std::vector<std::pair<QString, rt::EventDispatcher::Handle>> handles_;
};

}  // namespace

TEST_F(CPUControllerTest, ListenersRegisteredEarlyHearEveryFrameOnceTheMonitorStarts) {
    frameAfter(10);
    EXPECT_TRUE(reports.isEmpty()) << "nothing is measured before setUp";
    const bool wasSetUp = CPUController::isSatUp();
    CPUController::setUp();
    EXPECT_TRUE(CPUController::isSatUp());
    // lastStatus is static, so 0 can be expected just when the call above was the first setUp of
    // the process.
    if (!wasSetUp) EXPECT_EQ(CPUController::lastStatus, 0u);
    EXPECT_EQ(CPUController::bestTimePerFrame, 33u);

    frameAfter(20);
    EXPECT_EQ(reports, QStringList{CPUEvents::PERVECT_CPU}) << "the first frame is measured from setUp";

    CPUController::setUp();
    reports.clear();
    frameAfter(30);
    EXPECT_EQ(reports, QStringList{CPUEvents::PERVECT_CPU}) << "a second setUp adds no second frame listener";
}

TEST_F(CPUControllerTest, EachFrameIsPerfectSlowOrDownByItsGap) {
    CPUController::setUp();
    // Takes up the time since the last measured frame, so the first case's gap counts from here.
    frameAfter(1);
    struct Case {
        double gap;
        QString report;
        unsigned status;
    } cases[] = {
        {34, CPUEvents::PERVECT_CPU, 1}, {35, CPUEvents::SLOW_CPU, 2}, {49, CPUEvents::SLOW_CPU, 2},
        {50, CPUEvents::DOWN_CPU, 3},    {33, CPUEvents::PERVECT_CPU, 1}, {400, CPUEvents::DOWN_CPU, 3},
    };
    // With 33 ms as the best time, 34 still counts as perfect, 35 and 49 as slow, 50 and 400 as
    // down. The 33 after 50 shows that a bad frame does not stick.
    for (const Case& c : cases) {
        reports.clear();
        frameAfter(c.gap);
        EXPECT_EQ(reports, QStringList{c.report}) << c.gap << " ms";
        EXPECT_EQ(CPUController::lastStatus, c.status);
    }
}
