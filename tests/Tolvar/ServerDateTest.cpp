/*
 * Checks the conversions between date texts and rt::Date: the ISO-like form with an offset, the
 * twelve-hour form in local time, and the copy of a date. Expected moments are built in UTC by one
 * helper, so they stay the same while ZoneScope changes the zone the conversions run in. Writing
 * is tested together with reading, since each written text is read back and must give the moment
 * it came from. Tests that depend on the present set rt::Clock rather than wait for a suitable
 * day.
 */
#include <gtest/gtest.h>

#include "ServerDate.h"
#include "TestScopes.h"
#include "runtime/lang/Date.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"

namespace {

const char* const kZones[] = {"Asia/Tehran", "UTC", "America/New_York"};

// Takes the month as people write it and passes it on counted from 0, so utc(2024, 3, 5, ...)
// hands 2 to rt::Date::UTC for March.
double utc(double y, double mo, double d, double h, double mi, double s) { return rt::Date::UTC(y, mo - 1, d, h, mi, s); }

struct ReadCase {
    const char* text;
    double expected;  // NaN: not a date
};

TEST(ServerDate, ReadsTheMomentAnIsoTextNamesWhateverTheDeviceZone) {
    const double nan = std::nan("");
    // An offset is subtracted to reach UTC: 09:07:03+03:30 is 05:37:03. Text with no offset counts
    // as UTC, a fraction of a second is dropped, and a date without a full time is refused.
    const ReadCase cases[] = {
        {"2024-03-05T09:07:03+03:30", utc(2024, 3, 5, 5, 37, 3)},
        {"2024-3-5T09:07:03+03:30", utc(2024, 3, 5, 5, 37, 3)},
        {"2024-03-05T09:07:03-05:00", utc(2024, 3, 5, 14, 7, 3)},
        {"2024-03-05T09:07:03-00:00", utc(2024, 3, 5, 9, 7, 3)},
        {"2024-03-05T09:07:03", utc(2024, 3, 5, 9, 7, 3)},
        {"2024-03-05T09:07:03.5+03:30", utc(2024, 3, 5, 5, 37, 3)},
        {"2024-03-05", nan},
        {"2024-03-05T09:07", nan},
        {"Re-Test: plan", nan},
        {"Meeting-Room-B T1:2:3", nan},
        {"", nan},
    };
    for (const char* zone : kZones) {
        ZoneScope scope(zone);
        for (const ReadCase& c : cases) {
            auto date = ServerDate::serverDateToDate2(QString::fromUtf8(c.text));
            // NaN equals nothing, itself included, so refused texts need a branch of their own.
            if (std::isnan(c.expected)) {
                EXPECT_FALSE(date) << zone << " " << c.text;
            } else {
                ASSERT_TRUE(date) << zone << " " << c.text;
                EXPECT_EQ(date->time(), c.expected) << zone << " " << c.text;
            }
        }
    }
}

TEST(ServerDate, ReadingDoesNotDependOnTheDayItRunsOn) {
    // On the 31st a reader that set the fields of today's date one at a time would roll
    // 30 April over into May.
    rt::Clock::useVirtualTime(utc(2024, 1, 31, 12, 0, 0));
    auto date = ServerDate::serverDateToDate2(u"2024-04-30T10:00:00+00:00"_qs);
    // Comes before the assertions because a failing ASSERT_TRUE returns at once and would skip it.
    rt::Clock::useVirtualTime();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->time(), utc(2024, 4, 30, 10, 0, 0));
}

struct WriteCase {
    const char* zone;
    double moment;
    const char* text;
};

TEST(ServerDate, WritesLocalTimeWithTheZoneAndReadsItBackToTheSecond) {
    // The date is written without padding and the time with it. In the last case 02:00:59 UTC less
    // four hours is 22:00:59 the evening before, so day and month both step back.
    const WriteCase cases[] = {
        {"Asia/Tehran", utc(2024, 3, 5, 5, 37, 3), "2024-3-5T09:07:03+03:30"},
        {"Asia/Tehran", utc(2020, 6, 1, 5, 37, 3), "2020-6-1T10:07:03+04:30"},  // summer time of those years
        {"UTC", utc(2024, 3, 5, 5, 37, 3), "2024-3-5T05:37:03-00:00"},
        {"America/New_York", utc(2024, 3, 5, 5, 37, 3), "2024-3-5T00:37:03-05:00"},
        {"America/New_York", utc(2024, 7, 1, 2, 0, 59), "2024-6-30T22:00:59-04:00"},
    };
    for (const WriteCase& c : cases) {
        ZoneScope scope(c.zone);
        auto date = rt::Date::fromTime(c.moment + 456);  // milliseconds are not written
        const QString text = ServerDate::dateToServerDate2(date.get());
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.zone;
        auto back = ServerDate::serverDateToDate2(text);
        ASSERT_TRUE(back) << c.zone;
        EXPECT_EQ(back->time(), c.moment) << c.zone;
    }
    EXPECT_EQ(ServerDate::dateToServerDate2(nullptr), QString());
}

TEST(ServerDate, TwelveHourFormBothWays) {
    ZoneScope scope("Asia/Tehran");
    struct Case {
        double hours, minutes, seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 30, 5, "3/5/2024 12:30:5 AM"},
        {12, 30, 5, "3/5/2024 12:30:5 PM"},
        {13, 0, 0, "3/5/2024 1:0:0 PM"},
        {9, 7, 3, "3/5/2024 9:7:3 AM"},
        {23, 59, 59, "3/5/2024 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        // Months count from 0 here, so 2 is the March of the texts.
        rt::Date local(2024, 2, 5, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(ServerDate::dateToServerDate(&local), QString::fromUtf8(c.text));
        auto back = ServerDate::serverDateToDate(QString::fromUtf8(c.text));
        EXPECT_EQ(back->time(), local.time()) << c.text;
    }
    EXPECT_EQ(ServerDate::serverDateToDate(u"3/5/2024 12:30:05 AM"_qs)->hours(), 0);

    rt::Clock::advance(1234);
    // Empty text gives the present moment. Unreadable text still gives an object, but an invalid
    // one, where serverDateToDate2 gives none.
    EXPECT_EQ(ServerDate::serverDateToDate(QString())->time(), rt::Date::nowTime());
    EXPECT_FALSE(ServerDate::serverDateToDate(u"yesterday"_qs)->isValid());
}

TEST(ServerDate, ACopyIsANewDateOfTheSameMoment) {
    ZoneScope scope("Asia/Tehran");
    // 23:30 on 21 September 2021 happened twice in Tehran; the copy is the same one of the two.
    for (double moment : {utc(2021, 9, 21, 19, 0, 0) + 123, utc(2021, 9, 21, 20, 0, 0) + 123}) {
        // 19:00 UTC is 23:30 at +04:30 and 20:00 UTC is 23:30 at +03:30, so a copy rebuilt from
        // local fields would merge the two.
        auto original = rt::Date::fromTime(moment);
        auto copy = ServerDate::copyDate(original.get());
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(copy->time(), moment);
    }
    EXPECT_FALSE(ServerDate::copyDate(nullptr));
}

}  // namespace
