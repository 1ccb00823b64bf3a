/*
 * Pins the texts made from numbers, durations and dates, and the seconds read back from base-60
 * texts. The number and duration tests depend on their arguments alone. A date's text also depends
 * on the time zone in force, so the date tests open a ZoneScope before they build or print one.
 */
#include <gtest/gtest.h>

#include "Tolvar/DateManager/DateShamsi.h"
#include "Tolvar/TimeToString.h"
#include "TestScopes.h"
#include "TextTestHelpers.h"
#include "runtime/core/Value.h"
#include "runtime/lang/Date.h"

TEST(TimeToStringTest, NumToStringFillsWithZerosOnTheLeft) {
    EXPECT_EQ(TimeToString::numToString(7), QStringLiteral("07"));
    EXPECT_EQ(TimeToString::numToString(123), QStringLiteral("123"));
    EXPECT_EQ(TimeToString::numToString(5, 4), QStringLiteral("0005"));
    EXPECT_EQ(TimeToString::numToString("9"), QStringLiteral("09"));
    EXPECT_EQ(TimeToString::numToString(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(TimeToString::numToString(rt::Value::null()), QStringLiteral("null"));
    // The width is a minimum, so 0 cuts nothing off.
    EXPECT_EQ(TimeToString::numToString(0, 0), QStringLiteral("0"));
}

TEST(TimeToStringTest, Base60TextsReadAsNumbers) {
    struct Case { const char* text; uint32_t value; };
    // Parts weigh 3600, 60 and 1 from the right: 1:02:03 is 3600 + 120 + 3. Empty or unreadable
    // parts count as 0, and fractions are dropped, so 1.9:0 is 60.
    const Case cases[] = {
        {"1:02:03", 3723}, {"45", 45}, {"", 0}, {"2:x", 120}, {"1:30", 90}, {"::5", 5}, {"1.9:0", 60},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeToString::stringToNumBased60(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TimeToStringTest, DurationTexts) {
    struct Case { double seconds; const char* text; };
    // Part seconds round up, so 59.2 becomes a full minute. Hours appear from 3600 on and may pass
    // 99.
    const Case cases[] = {
        {59.2, "01:00"}, {0, "00:00"}, {3600, "01:00:00"}, {360000, "100:00:00"}, {3661, "01:01:01"},
        {599, "09:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeToString::timeInString(c.seconds), QString::fromUtf8(c.text)) << c.seconds;

    // Seconds are not split into minutes, and neither part is filled with zeros: 5007 gives 5:7.
    EXPECT_EQ(TimeToString::miliSecontToString(61500), QStringLiteral("61:500"));
    EXPECT_EQ(TimeToString::miliSecontToString(5007), QStringLiteral("5:7"));
    EXPECT_EQ(TimeToString::miliSecontToString(999), QStringLiteral("0:999"));
}

TEST(TimeToStringTest, DateTextsWithAndWithoutTheTime) {
    ZoneScope zone("Asia/Tehran");
    // Months count from 0, so 2 is March and prints as 3.
    const rt::Date d(2024, 2, 5, 9, 7, 3);
    struct Case { bool withTime, withSeconds; const char* text; };
    const Case cases[] = {
        {false, false, "2024/3/5"}, {true, false, "2024/3/5 09:07"},
        {true, true, "2024/3/5 09:07:03"}, {false, true, "2024/3/5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeToString::dateToString(d, c.withTime, c.withSeconds), QString::fromUtf8(c.text))
            << c.withTime << c.withSeconds;

    EXPECT_EQ(TimeToString::dateToString(*rt::make<DateShamsi>(1403, 0, 1, 9, 5), true),
              QStringLiteral("1403/1/1 09:05"));
}

TEST(TimeToStringTest, DateTextIsTheLocalDayOfTheInstant) {
    const rt::Date d(1710885600000.0);  // 2024-03-19 22:00 UTC
    {
        // Tehran is 3:30 ahead of UTC, which carries 22:00 into the next day.
        ZoneScope zone("Asia/Tehran");
        EXPECT_EQ(TimeToString::dateToString(d, true), QStringLiteral("2024/3/20 01:30"));
    }
    {
        ZoneScope zone("America/Los_Angeles");
        EXPECT_EQ(TimeToString::dateToString(d, true), QStringLiteral("2024/3/19 15:00"));
    }
}
