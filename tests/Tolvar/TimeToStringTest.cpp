#include <gtest/gtest.h>

#include "Tolvar/TimeToString.h"
#include "TextTestHelpers.h"
#include "runtime/core/Value.h"

TEST(TimeToStringTest, NumToStringFillsWithZerosOnTheLeft) {
    EXPECT_EQ(TimeToString::numToString(7), QStringLiteral("07"));
    EXPECT_EQ(TimeToString::numToString(123), QStringLiteral("123"));
    EXPECT_EQ(TimeToString::numToString(5, 4), QStringLiteral("0005"));
    EXPECT_EQ(TimeToString::numToString("9"), QStringLiteral("09"));
    EXPECT_EQ(TimeToString::numToString(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(TimeToString::numToString(rt::Value::null()), QStringLiteral("null"));
    EXPECT_EQ(TimeToString::numToString(0, 0), QStringLiteral("0"));
}

TEST(TimeToStringTest, Base60TextsReadAsNumbers) {
    struct Case { const char* text; uint32_t value; };
    const Case cases[] = {
        {"1:02:03", 3723}, {"45", 45}, {"", 0}, {"2:x", 120}, {"1:30", 90}, {"::5", 5}, {"1.9:0", 60},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeToString::stringToNumBased60(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TimeToStringTest, DurationTexts) {
    struct Case { double seconds; const char* text; };
    const Case cases[] = {
        {59.2, "01:00"}, {0, "00:00"}, {3600, "01:00:00"}, {360000, "100:00:00"}, {3661, "01:01:01"},
        {599, "09:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeToString::timeInString(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    EXPECT_EQ(TimeToString::miliSecontToString(61500), QStringLiteral("61:500"));
    EXPECT_EQ(TimeToString::miliSecontToString(5007), QStringLiteral("5:7"));
    EXPECT_EQ(TimeToString::miliSecontToString(999), QStringLiteral("0:999"));
}
