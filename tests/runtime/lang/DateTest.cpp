/*
 * Checks the runtime's Date: building it from fields, local and UTC getters and setters, its text
 * form, invalid dates, and the replaceable zone and clock. A typical test picks a zone with
 * inZone, makes a Date from local fields with months counted from 0, and compares either the text
 * of its local fields or its time in milliseconds since 1970 UTC. Zone and now source are static
 * state shared by all Dates, and a Date's local fields are worked out from the zone in force when
 * they are read. The zone must therefore be set before a Date is built from local fields.
 */
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include <QDateTime>
#include <cmath>

#include "runtime/core/Value.h"
#include "runtime/lang/Date.h"

using rt::Date;

namespace {

// Runs each test in a chosen zone and puts the zone and clock back afterwards.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override { savedZone_ = Date::timeZone(); }
    // Also runs after a failed assertion, so one test's zone or fixed clock does not leak into the
    // next. An empty now source brings back the system clock.
    void TearDown() override {
        Date::setTimeZone(savedZone_);
        Date::setNowSource({});
    }
    // A fatal assertion needs a function returning void and ends just that function: a refused
    // zone is reported here, and the calling test carries on.
    static void inZone(const char* id) { ASSERT_TRUE(Date::setTimeZone(id)) << id; }

private:
    QByteArray savedZone_;
};

// Doubles, because the tests pass fractions and an invalid Date gives NaN for its fields. The
// month counts from 0, as in Date.
struct Local {
    double year, month, date, hours, minutes, seconds, ms;
};

Local localOf(const Date& d) {
    return {d.fullYear(), d.month(), d.date(), d.hours(), d.minutes(), d.seconds(), d.milliseconds()};
}

// Prints the month counted from 1, so the fields 2024, 2, 5 read as 2024-03-05.
std::string text(const Local& l) {
    return QString::asprintf("%.0f-%02.0f-%02.0f %02.0f:%02.0f:%02.0f.%03.0f", l.year, l.month + 1, l.date,
                             l.hours, l.minutes, l.seconds, l.ms)
        .toStdString();
}

// A day of 24 hours in milliseconds: 24 * 3600 * 1000.
constexpr double kDay = 86400000;

}  // namespace

// Out-of-range fields given to the constructor roll over into the next or previous unit.
TEST_F(DateTest, ConstructorRollsFieldsOver) {
    inZone("Asia/Tehran");
    struct Case {
        Local given;
        const char* expected;
    };
    // Months roll in twelves: -13 is two years back plus month 11, so 2024 becomes December 2022.
    // Fractions are cut field by field, so 9.9 hours is hour 9, not 09:54.
    const Case cases[] = {
        {{2024, 3, 31, 0, 0, 0, 0}, "2024-05-01 00:00:00.000"},     // day 31 of a 30-day month
        {{2024, 1, 30, 0, 0, 0, 0}, "2024-03-01 00:00:00.000"},     // leap February
        {{2023, 1, 29, 0, 0, 0, 0}, "2023-03-01 00:00:00.000"},
        {{2024, 0, 0, 0, 0, 0, 0}, "2023-12-31 00:00:00.000"},      // day 0
        {{2024, 11, 32, 0, 0, 0, 0}, "2025-01-01 00:00:00.000"},
        {{2024, 12, 1, 0, 0, 0, 0}, "2025-01-01 00:00:00.000"},     // month 12
        {{2024, -1, 1, 0, 0, 0, 0}, "2023-12-01 00:00:00.000"},
        {{2024, -13, 1, 0, 0, 0, 0}, "2022-12-01 00:00:00.000"},
        {{2024, 2, 5, 24, 0, 0, 0}, "2024-03-06 00:00:00.000"},     // 24:00
        {{2024, 2, 5, 9, 60, 0, 0}, "2024-03-05 10:00:00.000"},     // minute 60
        {{2024, 2, 1, -1, 0, 0, 0}, "2024-02-29 23:00:00.000"},
        {{2024, 2, 5, 0, 0, -1, 0}, "2024-03-04 23:59:59.000"},
        {{2024, 2, 5, 0, 0, 0, 1500}, "2024-03-05 00:00:01.500"},
        {{2024, 2, 5, 9.9, 7.5, 3.2, 0.7}, "2024-03-05 09:07:03.000"}, // fractions are cut
        {{99, 0, 1, 0, 0, 0, 0}, "1999-01-01 00:00:00.000"},        // two-digit years
    };
    for (const Case& c : cases) {
        const Local& g = c.given;
        Date d(g.year, g.month, g.date, g.hours, g.minutes, g.seconds, g.ms);
        EXPECT_EQ(text(localOf(d)), c.expected) << text(g);
    }
}

// Setters roll over like the constructor and keep the other local fields.
TEST_F(DateTest, SettersRollOver) {
    inZone("Asia/Tehran");
    struct Case {
        const char* what;
        std::function<void(Date&)> change;
        const char* expected;
    };
    // Each change starts from 2024-03-05 09:07:03.250, and arguments left out keep their fields:
    // setHours(23, 59, 59) still shows .250. Day 5 - 30 is -25; day 0 is February 29, so -25 lands
    // on February 4. Subtracting 43200 minutes, which is 30 days, gives the same date.
    const Case cases[] = {
        {"date 0", [](Date& d) { d.setDate(0); }, "2024-02-29 09:07:03.250"},
        {"date - 30", [](Date& d) { d.setDate(d.date() - 30); }, "2024-02-04 09:07:03.250"},
        {"date + 27", [](Date& d) { d.setDate(d.date() + 27); }, "2024-04-01 09:07:03.250"},
        {"minutes - 43200", [](Date& d) { d.setMinutes(d.minutes() - 43200); }, "2024-02-04 09:07:03.250"},
        {"minutes - 10", [](Date& d) { d.setMinutes(d.minutes() - 10); }, "2024-03-05 08:57:03.250"},
        {"month 12", [](Date& d) { d.setMonth(12); }, "2025-01-05 09:07:03.250"},
        {"month 1, day 30", [](Date& d) { d.setMonth(1, 30); }, "2024-03-01 09:07:03.250"},
        {"hours 24", [](Date& d) { d.setHours(24); }, "2024-03-06 00:07:03.250"},
        {"hours 0, 0, 0, 0", [](Date& d) { d.setHours(0, 0, 0, 0); }, "2024-03-05 00:00:00.000"},
        {"hours 23, 59, 59", [](Date& d) { d.setHours(23, 59, 59); }, "2024-03-05 23:59:59.250"},
        {"seconds -1", [](Date& d) { d.setSeconds(-1); }, "2024-03-05 09:06:59.250"},
        {"milliseconds 1000", [](Date& d) { d.setMilliseconds(1000); }, "2024-03-05 09:07:04.000"},
        {"full year 2023, 1, 29", [](Date& d) { d.setFullYear(2023, 1, 29); }, "2023-03-01 09:07:03.250"},
        {"full year 2023 on Feb 29", [](Date& d) { d.setMonth(1, 29); d.setFullYear(2023); }, "2023-03-01 09:07:03.250"},
    };
    for (const Case& c : cases) {
        // A fresh Date per row, since the change alters it in place.
        Date d(2024, 2, 5, 9, 7, 3, 250);
        c.change(d);
        EXPECT_EQ(text(localOf(d)), c.expected) << c.what;
    }
}

TEST_F(DateTest, DayStepsWalkAcrossMonthAndYearEnds) {
    inZone("America/New_York");
    Date d(2023, 11, 30, 12, 0);
    // The same Date is stepped along, so each check builds on the one before.
    d.setDate(d.date() + 1);
    EXPECT_EQ(text(localOf(d)), "2023-12-31 12:00:00.000");
    d.setDate(d.date() + 1);
    EXPECT_EQ(text(localOf(d)), "2024-01-01 12:00:00.000");
    d.setDate(d.date() - 1);
    EXPECT_EQ(text(localOf(d)), "2023-12-31 12:00:00.000");
    EXPECT_EQ(d.day(), 0);  // a Sunday
}

// Setting local fields keeps the local clock time across a daylight-saving change, so thirty
// days back in minutes is thirty calendar days (one hour short of 720 hours here), not 720 hours.
TEST_F(DateTest, LocalSettersKeepWallClockAcrossDaylightSaving) {
    inZone("America/New_York");
    Date d(2024, 2, 20, 12, 0);  // EDT
    const double before = d.time();
    d.setMinutes(d.minutes() - 43200);
    EXPECT_EQ(text(localOf(d)), "2024-02-19 12:00:00.000");  // EST
    // Noon EDT is 16:00 UTC and noon EST is 17:00 UTC, so the span is 719 hours, or 2588400000 ms.
    EXPECT_EQ(before - d.time(), 30 * kDay - 3600000);
}

TEST_F(DateTest, LocalAndUtcFieldsEastOfGreenwich) {
    inZone("Asia/Tehran");
    Date d(2024, 2, 5, 9, 7, 3);
    // 09:07:03 at +03:30 is 05:37:03 UTC.
    EXPECT_EQ(d.time(), 1709617023000.0);
    // The offset is UTC minus local time in minutes, so it is negative east of Greenwich: -(3 * 60
    // + 30).
    EXPECT_EQ(d.timezoneOffset(), -210);
    EXPECT_EQ(d.hoursUTC(), 5);
    EXPECT_EQ(d.minutesUTC(), 37);
    EXPECT_EQ(d.secondsUTC(), 3);
    EXPECT_EQ(d.dateUTC(), 5);
    EXPECT_EQ(d.day(), 2);  // Tuesday
    EXPECT_EQ(d.toString(), "Tue Mar 5 09:07:03 GMT+0330 2024");

    // 01:00 local on the 5th is 21:30 UTC on the 4th: the UTC fields see the day before.
    Date early(2024, 2, 5, 1, 0);
    EXPECT_EQ(early.dateUTC(), 4);
    EXPECT_EQ(early.dayUTC(), 1);
    EXPECT_EQ(early.hoursUTC(), 21);
    EXPECT_EQ(early.minutesUTC(), 30);
}

TEST_F(DateTest, LocalAndUtcFieldsWestOfGreenwich) {
    inZone("America/New_York");
    Date winter(2024, 2, 5, 9, 7, 3);
    // The same clock time as in the Tehran test, but 30600000 ms later: the 8.5 hours between
    // +03:30 and -05:00.
    EXPECT_EQ(winter.time(), 1709647623000.0);
    EXPECT_EQ(winter.timezoneOffset(), 300);
    EXPECT_EQ(winter.hoursUTC(), 14);
    EXPECT_EQ(winter.toString(), "Tue Mar 5 09:07:03 GMT-0500 2024");

    // July 4 at 21:30 in UTC-4 is already 01:30 on July 5 in UTC, so date() and dateUTC() differ.
    Date summer(2024, 6, 4, 21, 30, 0);
    EXPECT_EQ(summer.timezoneOffset(), 240);
    EXPECT_EQ(summer.dateUTC(), 5);
    EXPECT_EQ(summer.hoursUTC(), 1);
    EXPECT_EQ(summer.date(), 4);
    EXPECT_EQ(summer.toString(), "Thu Jul 4 21:30:00 GMT-0400 2024");

    // The existing Date keeps its moment; just the reading of its local fields and its text
    // follows the new zone.
    Date::setTimeZone("UTC");
    EXPECT_EQ(summer.timezoneOffset(), 0);
    EXPECT_EQ(summer.toString(), "Fri Jul 5 01:30:00 GMT+0000 2024");
}

// A local time skipped by the clocks going forward reads with the offset before the change;
// one that occurs twice is the first of the two.
TEST_F(DateTest, DaylightSavingGapAndOverlap) {
    inZone("America/New_York");
    // 02:30 does not exist on this day. Read at the earlier offset of -05:00 it is 07:30 UTC,
    // which the clock then shows as 03:30 at -04:00.
    Date gap(2024, 2, 10, 2, 30);
    EXPECT_EQ(gap.hours(), 3);
    EXPECT_EQ(gap.minutes(), 30);
    EXPECT_EQ(gap.hoursUTC(), 7);

    // 01:30 comes twice on this day: first at -04:00, which is 05:30 UTC, then at -05:00, which is
    // 06:30 UTC.
    Date overlap(2024, 10, 3, 1, 30);
    EXPECT_EQ(overlap.hours(), 1);
    EXPECT_EQ(overlap.timezoneOffset(), 240);
    EXPECT_EQ(overlap.hoursUTC(), 5);
}

// A picked local 01:00 sent as UTC 01:00 keeps the UTC date: the day before, at +03:30.
TEST_F(DateTest, SetUtcHoursKeepsTheUtcDate) {
    inZone("Asia/Tehran");
    Date d(2024, 2, 5, 1, 0);
    d.setUTCHours(d.hours(), d.minutes());
    EXPECT_EQ(d.fullYearUTC(), 2024);
    EXPECT_EQ(d.monthUTC(), 2);
    EXPECT_EQ(d.dateUTC(), 4);
    EXPECT_EQ(d.hoursUTC(), 1);
    EXPECT_EQ(d.minutesUTC(), 0);

    d.setUTCMinutes(30);
    EXPECT_EQ(d.hoursUTC(), 1);
    EXPECT_EQ(d.minutesUTC(), 30);
    // Minute -1 counts back from the full hour 01:00, whatever the minute was, and borrows from
    // the hour: 00:59.
    d.setUTCMinutes(-1);
    EXPECT_EQ(d.hoursUTC(), 0);
    EXPECT_EQ(d.minutesUTC(), 59);
}

// Building a UTC moment field by field from the 31st walks into the next month; all fields at
// once does not.
TEST_F(DateTest, UtcFieldsAllAtOnceAvoidTheThirtyFirst) {
    inZone("America/New_York");
    // Date::UTC returns a plain number of milliseconds, which the one-argument constructor takes
    // as the moment.
    Date d(Date::UTC(2024, 0, 31, 12));
    Date stepwise(d.time());
    stepwise.setUTCMonth(3);  // April 31st is May 1st
    // Acts on May by now, so the result is May 30, not April 30.
    stepwise.setUTCDate(30);
    EXPECT_EQ(stepwise.monthUTC(), 4);

    // Month and day change in one call, so April is never combined with the old day 31.
    d.setUTCFullYear(2024, 3, 30);
    d.setUTCHours(9, 30, 0, 0);
    EXPECT_EQ(d.time(), Date::UTC(2024, 3, 30, 9, 30));
    EXPECT_EQ(d.monthUTC(), 3);
    EXPECT_EQ(d.dateUTC(), 30);
    // The setters return the new time. Second 75 from 09:30 is 09:31:15, and millisecond -1 then
    // steps back to 09:31:14.999.
    EXPECT_EQ(d.setUTCSeconds(75), Date::UTC(2024, 3, 30, 9, 31, 15));
    EXPECT_EQ(d.setUTCMilliseconds(-1), Date::UTC(2024, 3, 30, 9, 31, 14, 999));
}

// Picks no zone, since Date::UTC reads its fields as UTC.
TEST_F(DateTest, UtcBuildsAMomentFromFields) {
    EXPECT_EQ(Date::UTC(2024, 2, 5, 5, 37, 3), 1709617023000.0);
    // A day left out counts as 1, so this is the start of 1970.
    EXPECT_EQ(Date::UTC(1970, 0), 0);
    EXPECT_EQ(Date::UTC(2024, 1, 30), Date::UTC(2024, 2, 1));
    // The last millisecond before 1970: a negative time is an ordinary value, not an error mark.
    // Failure is NaN, as in the next check.
    EXPECT_EQ(Date::UTC(1969, 11, 31, 23, 59, 59, 999), -1);
    EXPECT_TRUE(std::isnan(Date::UTC(2024, NAN)));
}

TEST_F(DateTest, DefaultTextForm) {
    inZone("Asia/Tehran");
    // The day of the month is written without a leading zero, but hours, minutes and seconds have
    // two digits.
    EXPECT_EQ(Date(2023, 0, 1).toString(), "Sun Jan 1 00:00:00 GMT+0330 2023");
    EXPECT_EQ(Date(2024, 11, 25, 23, 5, 9).toString(), "Wed Dec 25 23:05:09 GMT+0330 2024");
    // Six parts separated by single spaces, the fifth holding the "+".
    const QStringList parts = Date(2024, 2, 5, 9, 7, 3).toString().split(u' ');
    // Fatal, because parts[4] below would be out of range in a shorter list.
    ASSERT_EQ(parts.size(), 6);
    EXPECT_TRUE(parts[4].contains(u'+'));
}

TEST_F(DateTest, AsAValue) {
    inZone("Asia/Tehran");
    // As a Value, the Date gives its milliseconds for a number and its default text for a string.
    // toJSON gives that same text, not an ISO form.
    rt::Ref<Date> d = rt::make<Date>(2024, 2, 5, 9, 7, 3);
    const rt::Value v(d);
    EXPECT_EQ(v.toNumber(), 1709617023000.0);
    EXPECT_EQ(v.toString(), "Tue Mar 5 09:07:03 GMT+0330 2024");
    EXPECT_EQ(d->toJSON(QString()).toString(), "Tue Mar 5 09:07:03 GMT+0330 2024");
    EXPECT_EQ(d->className(), "Date");
    EXPECT_EQ(Date::fromTime(1709617023000.0)->toString(), v.toString());
}

TEST_F(DateTest, InvalidDatesNeverThrow) {
    inZone("Asia/Tehran");
    // 8.64e15 ms, or 100 million days from 1970, is the last valid time. Doubles are still exact
    // to 1 here, so adding 1 really does step over the limit.
    const double kInvalid[] = {NAN, INFINITY, -INFINITY, 8.64e15 + 1};
    for (double t : kInvalid) {
        Date d(t);
        EXPECT_FALSE(d.isValid()) << t;
        EXPECT_TRUE(std::isnan(d.time()));
        EXPECT_EQ(d.toString(), "Invalid Date");
        EXPECT_TRUE(std::isnan(d.fullYear()));
        EXPECT_TRUE(std::isnan(d.day()));
        EXPECT_TRUE(std::isnan(d.hoursUTC()));
        EXPECT_TRUE(std::isnan(d.timezoneOffset()));
        // Setting one field cannot repair an invalid date, because the other fields are NaN too.
        EXPECT_TRUE(std::isnan(d.setDate(5)));
        EXPECT_TRUE(std::isnan(d.setUTCHours(5)));
        EXPECT_TRUE(std::isnan(rt::Value(rt::make<Date>(t)).toNumber()));
    }
    EXPECT_TRUE(Date(8.64e15).isValid());
    EXPECT_FALSE(Date(2024, NAN).isValid());
    EXPECT_FALSE(Date(2024, 0, 1, 0, INFINITY).isValid());

    // A valid date set with a field that is not a number becomes invalid.
    Date d(2024, 2, 5);
    // Leaves d invalid, which the full-year check below starts from.
    EXPECT_TRUE(std::isnan(d.setMinutes(NAN)));
    // Only the full-year setters bring an invalid date back, from 1 January 00:00.
    d.setFullYear(2024);
    EXPECT_EQ(text(localOf(d)), "2024-01-01 00:00:00.000");
    Date u(NAN);
    // The day is left out and comes from the 1 January start, so the result is March 1.
    u.setUTCFullYear(2024, 2);
    EXPECT_EQ(u.time(), Date::UTC(2024, 2, 1));
    EXPECT_TRUE(std::isnan(u.setTime(NAN)));
    EXPECT_FALSE(u.isValid());
}

TEST_F(DateTest, NowComesFromTheNowSource) {
    Date::setNowSource([] { return 1709617023000.0; });
    EXPECT_EQ(Date().time(), 1709617023000.0);
    EXPECT_EQ(Date::nowTime(), 1709617023000.0);

    Date::setNowSource({});
    const double system = double(QDateTime::currentMSecsSinceEpoch());
    // The clock is read twice at slightly different moments, hence the slack of five seconds.
    EXPECT_NEAR(Date().time(), system, 5000);
}

TEST_F(DateTest, UnknownZoneIsRefusedAndTheOldOneKept) {
    inZone("Asia/Tehran");
    EXPECT_FALSE(Date::setTimeZone("Nowhere/Atlantis"));
    EXPECT_EQ(Date::timeZone(), "Asia/Tehran");
    // Midnight is built after the refusal, so the offset shows that the old zone is still in use,
    // not just still named.
    EXPECT_EQ(Date(2024, 2, 5).timezoneOffset(), -210);
}
