#include <gtest/gtest.h>

#include "Hints.h"
#include "runtime/time/Clock.h"
#include "src/support/SoapTestSupport.h"

using namespace soaptest;

namespace {
class HintsTest : public ::testing::Test {
protected:
    void TearDown() override { Hints::hide(); }
    LogCapture log;
};
}  // namespace

TEST_F(HintsTest, AHintReachesTheUserAndClosesItselfAfterTwentySeconds) {
    Hints::show(QStringLiteral("سرور در دسترس نیست"));
    EXPECT_TRUE(Hints::isOpen());
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: سرور در دسترس نیست")));
    rt::Clock::advance(19999);
    EXPECT_TRUE(Hints::isOpen());
    rt::Clock::advance(1);
    EXPECT_FALSE(Hints::isOpen());
}

TEST_F(HintsTest, AHintWithoutTimeStaysUntilHiddenAndANewOneReplacesTheOld) {
    Hints::show(QStringLiteral("first"), true, 1000);
    Hints::show(QStringLiteral("second"), false, 0);
    rt::Clock::advance(60000);  // the first hint's close must not close the second
    EXPECT_TRUE(Hints::isOpen());
    Hints::hide();
    EXPECT_FALSE(Hints::isOpen());
}
