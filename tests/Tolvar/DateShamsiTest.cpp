/*
 * Checks the Shamsi date value and its conversion to and from rt::Date. Fields are read from
 * loosely typed constructor values, ordered through shamsiTime, printed and reached by name; the
 * conversions are then run in fixed time zones, because they work on local days. DateShamsi counts
 * months from 0, as rt::Date does, while the Shamsi helper used for comparison counts them from 1.
 * LogCapture collects the messages traced for input that cannot be converted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tolvar/DateManager/DateShamsi.h"
#include "Tolvar/Shamsi.h"
#include "TestScopes.h"
#include "TextTestHelpers.h"
#include "runtime/lang/Date.h"

namespace {

using Fields = std::array<double, 7>;

// Puts the seven fields in one array, so that a single comparison covers them and a failure shows
// them together.
Fields fieldsOf(const DateShamsi& d) {
    return {d.fullYear, d.month, d.date, d.hours, d.minutes, d.seconds, d.milliseconds};
}

// 2024-03-19 22:00 UTC: already Nowruz 1403 in Tehran (01:30 on 20 March), still the evening
// before in California (15:00 on 19 March).
constexpr double kEveOfNowruzUtc = 1710885600000.0;

}  // namespace

TEST(DateShamsiTest, ConstructorReadsEachValueAsANumberAndMissingOnesAsZero) {
    auto empty = rt::make<DateShamsi>();
    for (double f : {empty->fullYear, empty->month, empty->date, empty->hours, empty->minutes,
                     empty->seconds, empty->milliseconds})
        EXPECT_EQ(f, 0);

    // Text is read as a number, null and undefined become 0, true becomes 1, and text that is no
    // number becomes NaN. Fractions are kept: 30.5 stays 30.5.
    auto d = rt::make<DateShamsi>(1403, "2", rt::Value::null(), rt::Value(), 30.5, true, "x");
    EXPECT_EQ(d->fullYear, 1403);
    EXPECT_EQ(d->month, 2);
    EXPECT_EQ(d->date, 0);
    EXPECT_EQ(d->hours, 0);
    EXPECT_EQ(d->minutes, 30.5);
    EXPECT_EQ(d->seconds, 1);
    EXPECT_TRUE(std::isnan(d->milliseconds));
}

TEST(DateShamsiTest, OrderKeyFollowsTheCalendar) {
    auto nowruz = rt::make<DateShamsi>(1403, 0, 1);
    auto lastMoment = rt::make<DateShamsi>(1402, 11, 30, 23, 59, 59, 999);
    EXPECT_GT(nowruz->shamsiTime(), lastMoment->shamsiTime());

    // Day after day over several years, each key is larger than the one before.
    double previous = -1;
    // m runs from 0 as in DateShamsi, hence m + 1 in the calls to Shamsi. Day 31 is tried in each
    // month; days that do not exist are filtered out below.
    for (int y = 1399; y <= 1404; ++y)
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                const auto g = Shamsi::ShamsiToMiladi(y, m + 1, d);
                // A day that does not exist, such as 31 Mehr or 30 Esfand of a common year, comes
                // back as another date and is skipped. Without this its key could equal or pass
                // that of the real day after it.
                if (Shamsi::MiladiToShamsi(g[0], g[1], g[2]) != std::array<int, 3>{y, m + 1, d})
                    continue;  // no such day
                // Hour 23 of one day is followed by hour 0 of the next, so the key must also grow
                // across day, month and year ends.
                for (int h : {0, 23}) {
                    const double key = rt::make<DateShamsi>(y, m, d, h, 59, 59, 999)->shamsiTime();
                    ASSERT_GT(key, previous) << y << '/' << m << '/' << d << ' ' << h;
                    previous = key;
                }
            }
}

TEST(DateShamsiTest, TextFormShowsTheStoredFields) {
    // The month is printed as stored, counted from 0, numbers are not padded, and milliseconds are
    // left out.
    EXPECT_EQ(rt::make<DateShamsi>(1403, 0, 1, 9, 5)->toString(), QStringLiteral("[1403,0,1   9:5:0]"));
    EXPECT_EQ(rt::make<DateShamsi>(1402, 11, 29.5, 23, 59, 59, 999)->toString(),
              QStringLiteral("[1402,11,29.5   23:59:59]"));
}

TEST(DateShamsiTest, FieldsAreReachableByName) {
    auto d = rt::make<DateShamsi>(1403, 6, 15);
    EXPECT_EQ(d->get(QStringLiteral("month")).toNumber(), 6);
    // Setting by name converts as the constructor does: the text "20" is stored as the number 20.
    d->set(QStringLiteral("date"), "20");
    EXPECT_EQ(d->date, 20);
    EXPECT_EQ(d->keys(), (QStringList{"fullYear", "month", "date", "hours", "minutes", "seconds",
                                      "milliseconds"}));
    EXPECT_EQ(d->className(), QStringLiteral("DateManager::DateShamsi"));
}

TEST(DateShamsiTest, MiladiToShamsiTakesTheLocalDayAndTimeOfDay) {
    struct Case { const char* zone; double time; Fields expected; };
    const Case cases[] = {
        {"Asia/Tehran", kEveOfNowruzUtc, {1403, 0, 1, 1, 30, 0, 0}},
        {"America/Los_Angeles", kEveOfNowruzUtc, {1402, 11, 29, 15, 0, 0, 0}},
        {"Asia/Tehran", kEveOfNowruzUtc + 86400000.0 * 365 + 12345, {1403, 11, 30, 1, 30, 12, 345}},
        {"America/Los_Angeles", kEveOfNowruzUtc + 86400000.0 * 365 + 12345, {1403, 11, 29, 15, 0, 12, 345}},
    };
    // The later cases lie 365 days and 12.345 s after the first instant. In Tehran that is
    // 01:30:12.345 on 20 March 2025, which is 30 Esfand because 1403 is a leap year; in California
    // it is still 29 Esfand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ZoneScope zone(c.zone);
        EXPECT_EQ(fieldsOf(*DateShamsi::miladiToShamsi(rt::Date(c.time))), c.expected);
    }
}

TEST(DateShamsiTest, ShamsiToMiladiGivesTheLocalDateWithTheTimeOfDay) {
    for (const char* id : {"Asia/Tehran", "America/Los_Angeles"}) {
        SCOPED_TRACE(id);
        ZoneScope zone(id);
        // The last day of the leap year 1403, at 09:05:07.250.
        auto d = DateShamsi::shamsiToMiladi(rt::make<DateShamsi>(1403, 11, 30, 9, 5, 7, 250));
        EXPECT_EQ(d->fullYear(), 2025);
        // rt::Date counts months from 0, so 2 is March: 30 Esfand 1403 is 20 March 2025.
        EXPECT_EQ(d->month(), 2);
        EXPECT_EQ(d->date(), 20);
        EXPECT_EQ(d->hours(), 9);
        EXPECT_EQ(d->minutes(), 5);
        EXPECT_EQ(d->seconds(), 7);
        EXPECT_EQ(d->milliseconds(), 250);
    }
}

TEST(DateShamsiTest, EveryDayAndTimeSurvivesTheRoundTripThroughDate) {
    // Six years around two leap years, in a zone east and a zone west of Greenwich, each day at a
    // time that no daylight-saving change touches.
    for (const char* id : {"Asia/Tehran", "America/Los_Angeles"}) {
        ZoneScope zone(id);
        auto s = rt::make<DateShamsi>(1398, 0, 1, 12, 34, 56, 789);
        for (int day = 0; day < 6 * 366; ++day) {
            auto miladi = DateShamsi::shamsiToMiladi(s);
            auto back = DateShamsi::miladiToShamsi(*miladi);
            ASSERT_EQ(fieldsOf(*back), fieldsOf(*s)) << id << ' ' << s->toString().toStdString();
            // The next day: through the Date, so that month and year ends come from the calendar.
            miladi->setDate(miladi->date() + 1);
            s = DateShamsi::miladiToShamsi(*miladi);
        }
        // The loop takes 2196 steps, while the years 1398 to 1403 have 2192 days (1399 and 1403
        // are leap years), so it ends on 5 Farvardin 1404.
        EXPECT_EQ(s->fullYear, 1404);
    }
}

TEST(DateShamsiTest, AMidnightSkippedByTheClocksStillFallsOnItsDay) {
    // Tehran moved its clocks from 00:00 to 01:00 on 2 Farvardin 1399 (21 March 2020).
    ZoneScope zone("Asia/Tehran");
    auto d = DateShamsi::shamsiToMiladi(rt::make<DateShamsi>(1399, 0, 2));
    EXPECT_EQ(d->date(), 21);
    // 00:00 does not exist on this day, so the date lands on 01:00. The way back therefore gives
    // hour 1 instead of the 0 put in, but the same day.
    EXPECT_EQ(d->hours(), 1);
    auto back = DateShamsi::miladiToShamsi(*d);
    EXPECT_EQ(fieldsOf(*back), (Fields{1399, 0, 2, 1, 0, 0, 0}));
}

TEST(DateShamsiTest, ShamsiToMiladiOfAnythingButADateShamsiTracesAndGivesNow) {
    LogCapture log;
    // The last value is an object, but an rt::Date and not a DateShamsi, so it is refused like the
    // null and the text.
    const rt::Value notDates[] = {rt::Value::null(), rt::Value("1403/1/1"), rt::Value(rt::make<rt::Date>(0.0))};
    for (const rt::Value& v : notDates) {
        auto d = DateShamsi::shamsiToMiladi(v);
        EXPECT_EQ(d->time(), rt::Date::nowTime()) << v.toString().toStdString();
    }
    ASSERT_EQ(log.lines.size(), 3);
    EXPECT_EQ(log.lines[0], QStringLiteral("Error: null is not in standard form"));
    EXPECT_EQ(log.lines[1], QStringLiteral("Error: 1403/1/1 is not in standard form"));
}

TEST(DateShamsiTest, UnusableFieldsGiveAnInvalidDateAndBack) {
    LogCapture log;
    const double nan = std::nan("");
    // 1e300 is finite but far beyond what an int or a date can hold, so a check for NaN and
    // infinity alone would not catch it.
    for (double year : {nan, double(INFINITY), 1e300}) {
        EXPECT_FALSE(DateShamsi::shamsiToMiladi(rt::make<DateShamsi>(year, 0, 1))->isValid()) << year;
    }
    EXPECT_FALSE(DateShamsi::shamsiToMiladi(rt::make<DateShamsi>(1403, nan, 1))->isValid());
    // One line for each of the three years and one for the NaN month.
    EXPECT_EQ(log.lines.size(), 4);

    auto s = DateShamsi::miladiToShamsi(rt::Date(nan));
    for (double f : fieldsOf(*s)) EXPECT_TRUE(std::isnan(f));
}
