// The Solar Hijri month and day models, the date wrapper's texts and order key, and the day
// event: what the calendar widget and the date selector build on.
#include <gtest/gtest.h>

#include "Tolvar/TestScopes.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/CalenderDateData.h"
#include "diagrams/calender/CalenderDayData.h"
#include "diagrams/calender/CalenderEvent.h"
#include "diagrams/calender/DateManager.h"
#include "Tolvar/UnicodeStatic.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/lang/Date.h"
#include "support/QStringPrinter.h"

namespace {

// Plain numbers for a date in either calendar; the variable's name or comment tells which. Months
// count from 1 here but from 0 in rt::Date and MyShamsi, so the helpers below subtract one on the
// way in and add it on the way out.
struct Ymd {
    int y, m, d;  // month from 1
};

// {2024, 3, 29} becomes Date(2024, 2, 29). The time is midnight unless hours and minutes are
// given.
rt::Ref<rt::Date> gregorian(Ymd g, int hours = 0, int minutes = 0) {
    return rt::make<rt::Date>(g.y, g.m - 1, g.d, hours, minutes);
}

// The Gregorian date of a Solar Hijri day: {1403, 1, 1} becomes MyShamsi(1403, 0, 1) and converts
// to 20 March 2024. It relies on the conversion under test, which the fixed Gregorian dates in
// kMonths check independently.
rt::Ref<rt::Date> shamsiDay(Ymd s, int hours = 0, int minutes = 0) {
    return MyShamsi::shamsiToMiladi(rt::Value(rt::make<MyShamsi>(s.y, s.m - 1, s.d, hours, minutes)));
}

Ymd ymdOf(const rt::Date& d) { return {int(d.fullYear()), int(d.month()) + 1, int(d.date())}; }

// These two operators let EXPECT_EQ compare Ymd values and print them on failure as 2024-3-20.
// They are found through the type's own namespace, although the tests stand outside it.
bool operator==(Ymd a, Ymd b) { return a.y == b.y && a.m == b.m && a.d == b.d; }
std::ostream& operator<<(std::ostream& o, Ymd v) { return o << v.y << '-' << v.m << '-' << v.d; }

// Builds the month that holds the entered day, which may be any day of it. The second date is the
// one taken as today and decides only which day is marked.
rt::Ref<CalenderDateData> monthOf(const rt::Date& entered, const rt::Date& today) {
    auto month = rt::make<CalenderDateData>();
    month->setUp({}, entered, today);
    return month;
}

// The day field of shamsiMonth holds the month's length, not a day. It must equal the distance
// between the two Gregorian dates: 20 March to 20 April 2024 is 31 days. The column belongs to
// firstDay, so a Wednesday is 4.
struct MonthCase {
    Ymd shamsiMonth;  // year, month from 1, length
    Ymd firstDay;     // Gregorian
    Ymd nextFirstDay; // Gregorian, the exclusive end
    unsigned column;  // 0 Saturday ... 6 Friday
};

// Months of all three lengths, Esfand of a leap and of common years, and first days on a
// Saturday and on a Friday (the two ends of the row).
const MonthCase kMonths[] = {
    {{1403, 1, 31}, {2024, 3, 20}, {2024, 4, 20}, 4},   // Farvardin, from a Wednesday
    {{1403, 7, 30}, {2024, 9, 22}, {2024, 10, 22}, 1},  // Mehr, from a Sunday
    {{1403, 12, 30}, {2025, 2, 19}, {2025, 3, 21}, 4},  // Esfand of a leap year
    {{1402, 12, 29}, {2024, 2, 20}, {2024, 3, 20}, 3},  // Esfand of a common year
    {{1404, 12, 29}, {2026, 2, 20}, {2026, 3, 21}, 6},  // Esfand of a common year, from a Friday
    {{1404, 1, 31}, {2025, 3, 21}, {2025, 4, 21}, 6},   // Farvardin, from a Friday
    {{1404, 3, 31}, {2025, 5, 22}, {2025, 6, 22}, 5},   // Khordad, from a Thursday
    {{1404, 5, 31}, {2025, 7, 23}, {2025, 8, 23}, 4},
    {{1405, 3, 31}, {2026, 5, 22}, {2026, 6, 22}, 6},
    {{1402, 10, 30}, {2023, 12, 22}, {2024, 1, 21}, 6}, // Dey, across the Gregorian year
    {{1403, 4, 31}, {2024, 6, 21}, {2024, 7, 22}, 6},
    {{1403, 8, 30}, {2024, 10, 22}, {2024, 11, 21}, 3},
    {{1405, 7, 30}, {2026, 9, 23}, {2026, 10, 23}, 4},
    {{1405, 1, 31}, {2026, 3, 21}, {2026, 4, 21}, 0},   // Farvardin, from a Saturday
    {{1405, 12, 29}, {2027, 2, 20}, {2027, 3, 21}, 0},  // Esfand of a common year, from a Saturday
};

struct CalendarData : ::testing::Test {};

}  // namespace

TEST_F(CalendarData, AnyDayOfAMonthGivesTheSameMonthInEveryZone) {
    for (const char* zone : {"UTC", "Asia/Tehran", "America/Los_Angeles"}) {
        // The zone must be in force before any date of this round is made, so today and the months
        // are all built inside the loop.
        ZoneScope inZone(zone);
        const auto today = gregorian({2024, 3, 9});
        for (const MonthCase& c : kMonths) {
            const int length = c.shamsiMonth.d;
            SCOPED_TRACE(testing::Message() << zone << ' ' << c.shamsiMonth.y << '/' << c.shamsiMonth.m);
            // The first day, one inside (with a time of day) and the last day.
            for (int day : {1, 15, length}) {
                // The minutes are 40 for all three days and only the hour differs: day 15 is
                // entered at 17:40, the first and the last day at 00:40. The month's own bounds
                // must still start at hour 0.
                const auto month = monthOf(*shamsiDay({c.shamsiMonth.y, c.shamsiMonth.m, day}, day == 15 ? 17 : 0, 40),
                                           *today);
                SCOPED_TRACE(day);
                EXPECT_EQ(ymdOf(*month->firstDate), c.firstDay);
                // lastDate is the exclusive end, the first day of the next month, and not the
                // month's last day.
                EXPECT_EQ(ymdOf(*month->lastDate), c.nextFirstDay);
                EXPECT_EQ(month->firstDate->hours(), 0);
                EXPECT_EQ(month->lastDate->hours(), 0);
                EXPECT_EQ(month->lengthOfTheMonth, unsigned(length));
                EXPECT_EQ(month->firstDayOfTheWeek, c.column);
                EXPECT_EQ(month->firstDateShamsi->showStringFormat(false),
                          QStringLiteral("%1/%2/1").arg(c.shamsiMonth.y).arg(c.shamsiMonth.m));
                // Stops here on a wrong count, as the loop below indexes by the expected length.
                ASSERT_EQ(month->eachDayData.size(), size_t(length));
                for (int i = 0; i < length; ++i) {
                    const CalenderDayData& d = *month->eachDayData[i];
                    EXPECT_EQ(d.title(), UnicodeStatic::arabicNumber(QString::number(i + 1))) << "in Persian digits";
                    // Days have to be stepped by the calendar and not by 24 hours: in Los Angeles
                    // 10 March 2024, inside Esfand 1402, has only 23 hours, so midnight plus 24
                    // hours would land on 01:00 of the 11th.
                    EXPECT_EQ(d.Mdate->hours(), 0);
                    EXPECT_EQ(d.SHdate->date, i + 1);
                    // Each day ends where the next begins, and the last one at lastDate, so the
                    // days cover the month without gap or overlap. In a month of 31 days, index 30
                    // is the one compared with lastDate.
                    EXPECT_EQ(ymdOf(*d.to), ymdOf(*(i + 1 < length ? month->eachDayData[i + 1]->Mdate : month->lastDate)));
                }
            }
        }
    }
}

TEST_F(CalendarData, NeighbouringMonthsCrossTheYearBothWays) {
    const auto today = gregorian({2024, 3, 9});
    struct Case {
        // The three results are not alike: prev is the last day of the month before, while current
        // and next are the first days of their months. From 12 Farvardin 1404 they are 30 Esfand
        // 1403, 1 Farvardin and 1 Ordibehesht.
        Ymd entered, prev, current, next;  // Solar Hijri
    };
    const Case cases[] = {
        {{1404, 1, 12}, {1403, 12, 30}, {1404, 1, 1}, {1404, 2, 1}},  // prevMonth of Farvardin: the last of Esfand
        {{1403, 12, 30}, {1403, 11, 30}, {1403, 12, 1}, {1404, 1, 1}}, // nextMonth of Esfand: Nowruz
        {{1402, 12, 3}, {1402, 11, 30}, {1402, 12, 1}, {1403, 1, 1}},
        {{1403, 6, 31}, {1403, 5, 31}, {1403, 6, 1}, {1403, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entered.y << '/' << c.entered.m << '/' << c.entered.d);
        const auto month = monthOf(*shamsiDay(c.entered), *today);
        auto shamsiOf = [](const rt::Ref<rt::Date>& d) {
            const auto s = MyShamsi::miladiToShamsi(*d);
            return Ymd{int(s->fullYear), int(s->month) + 1, int(s->date)};
        };
        EXPECT_EQ(shamsiOf(month->prevMonth()), c.prev);
        EXPECT_EQ(shamsiOf(month->currentMonth()), c.current);
        EXPECT_EQ(shamsiOf(month->nextMonth()), c.next);
        // Walking on from the next month's day lands in the month after.
        const auto following = monthOf(*month->nextMonth(), *today);
        // Compares the full time value, not just the day, so two neighbouring months must meet at
        // the same instant.
        EXPECT_EQ(following->firstDate->time(), month->lastDate->time());
    }
}

TEST_F(CalendarData, TodayIsMarkedInItsMonthOnly) {
    const auto today = gregorian({2024, 3, 15}, 23, 59);  // 25 Esfand 1402, a Friday, late evening
    // Entered by 25 February, a different day from today, so a mark set from the entered date
    // would show up on the wrong day.
    const auto esfand = monthOf(*gregorian({2024, 2, 25}), *today);
    EXPECT_TRUE(esfand->todayIsInThisMonth());
    std::vector<int> marked, fridays;
    for (const auto& d : esfand->eachDayData) {
        if (d->isCurrentDay()) marked.push_back(int(d->SHdate->date));
        if (d->isFriday()) fridays.push_back(int(d->SHdate->date));
    }
    EXPECT_EQ(marked, std::vector<int>{25});
    // 1 Esfand 1402 is 20 February 2024, a Tuesday in column 3. Friday is column 6, three days on,
    // so the first Friday is the 4th and the others follow by sevens.
    EXPECT_EQ(fridays, (std::vector<int>{4, 11, 18, 25}));

    // The same today is passed to the next month, where no day may match it.
    const auto farvardin = monthOf(*esfand->nextMonth(), *today);
    EXPECT_FALSE(farvardin->todayIsInThisMonth());
    for (const auto& d : farvardin->eachDayData) EXPECT_FALSE(d->isCurrentDay()) << d->title().toStdString();
}

// The two ends are treated differently: an interval counts if it ends at or after the day's start
// and begins before the next midnight. One ending at 00:00 on 29 March is contained, one beginning
// at 00:00 on 30 March is not. Letting the start count is what makes a moment at midnight, with
// begin equal to end, belong to its day.
TEST_F(CalendarData, ADayContainsTheIntervalsThatTouchIt) {
    // 10 Farvardin 1403 = 29 March 2024, from midnight to the next midnight (exclusive).
    const auto day = rt::make<CalenderDayData>(*gregorian({2024, 3, 29}), *MyShamsi::miladiToShamsi(*gregorian({2024, 3, 29})),
                                               *gregorian({2024, 1, 1}));
    EXPECT_EQ(ymdOf(*day->to), (Ymd{2024, 3, 30}));
    struct Case {
        const char* name;
        rt::Ref<rt::Date> begin, end;
        bool contained;
    };
    const Case cases[] = {
        {"the day's start, as a moment", gregorian({2024, 3, 29}), gregorian({2024, 3, 29}), true},
        {"a moment in the evening", gregorian({2024, 3, 29}, 21, 30), gregorian({2024, 3, 29}, 21, 30), true},
        {"ending exactly at the day's start", gregorian({2024, 3, 28}, 12), gregorian({2024, 3, 29}), true},
        {"the day before", gregorian({2024, 3, 28}), gregorian({2024, 3, 28}, 23, 59), false},
        {"beginning at the next midnight", gregorian({2024, 3, 30}), gregorian({2024, 3, 31}), false},
        {"a week around it", gregorian({2024, 3, 25}), gregorian({2024, 4, 1}), true},
        {"from the last minute on", gregorian({2024, 3, 29}, 23, 59), gregorian({2024, 4, 10}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(day->isContaining(*c.begin, *c.end), c.contained) << c.name;
}

TEST_F(CalendarData, TheDateWrapperWritesPlainNumbers) {
    // The month is counted from 0, so 4 is the fifth month and is written as 5.
    const auto d = rt::make<MyShamsi>(1394, 4, 9, 8, 5, 7);  // 9 Mordad 1394, 08:05:07
    // The first argument turns the time on and the second the seconds; without the time the second
    // has no effect. Parts are not filled to two digits. Four spaces stand before the time here
    // but three in toString, so the two texts are not interchangeable.
    EXPECT_EQ(d->showStringFormat(), QStringLiteral("1394/5/9    8:5:7"));
    EXPECT_EQ(d->showStringFormat(true, false), QStringLiteral("1394/5/9    8:5"));
    EXPECT_EQ(d->showStringFormat(false, true), QStringLiteral("1394/5/9"));
    EXPECT_EQ(d->showStringFormat(false, false), QStringLiteral("1394/5/9"));
    EXPECT_EQ(d->toString(), QStringLiteral("1394/5/9   8:5:7"));
    // Null and undefined parts count as 0 and the text "3" as the number 3. The month 0 is then
    // written as 1, which gives 0/1/3.
    EXPECT_EQ(rt::make<MyShamsi>(rt::Value::null(), rt::Value(), "3")->showStringFormat(false), QStringLiteral("0/1/3"));
}

// Unlike showStringFormat, shownText fills each part to two digits, uses Persian digits and sets
// two spaces before the time. Month 0, day 3 at 9:05:07 reads ۱۴۰۳/۰۱/۰۳  ۰۹:۰۵. Seconds are cut
// off and not rounded, so 0:00:59 still shows 00:00.
TEST_F(CalendarData, UsersReadDatesAndTimesInPersianDigitsAsAClockWritesThem) {
    struct Case {
        const char* what;
        rt::Ref<MyShamsi> day;
        const char16_t* date;
        const char16_t* withTime;
    };
    const Case cases[] = {
        {"single digits are filled to two", rt::make<MyShamsi>(1403, 0, 3, 9, 5, 7), u"۱۴۰۳/۰۱/۰۳", u"۱۴۰۳/۰۱/۰۳  ۰۹:۰۵"},
        {"midnight", rt::make<MyShamsi>(1402, 11, 29, 0, 0, 59), u"۱۴۰۲/۱۲/۲۹", u"۱۴۰۲/۱۲/۲۹  ۰۰:۰۰"},
        {"two-digit parts stay", rt::make<MyShamsi>(1394, 9, 21, 23, 30), u"۱۳۹۴/۱۰/۲۱", u"۱۳۹۴/۱۰/۲۱  ۲۳:۳۰"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.day->shownText(), QString::fromUtf16(c.date));
        EXPECT_EQ(c.day->shownText(true), QString::fromUtf16(c.withTime)) << "never the seconds";
    }
    EXPECT_EQ(MyShamsi::clockText(12, 0), QString::fromUtf16(u"۱۲:۰۰"));
    EXPECT_EQ(MyShamsi::clockText(3, 0), QString::fromUtf16(u"۰۳:۰۰"));
}

// The key must grow strictly with the date, down to the millisecond. The first entry is one
// millisecond before the second, across the year's end, and the last lies one millisecond into
// 1404.
TEST_F(CalendarData, TheOrderKeyFollowsTheCalendarAcrossMonthAndYearEnds) {
    // Each later than the one before it.
    const rt::Ref<MyShamsi> ordered[] = {
        rt::make<MyShamsi>(1402, 11, 29, 23, 59, 59, 999),  // the last moment of a common Esfand
        rt::make<MyShamsi>(1403, 0, 1),
        rt::make<MyShamsi>(1403, 0, 31, 23, 59),
        rt::make<MyShamsi>(1403, 1, 1),
        rt::make<MyShamsi>(1403, 5, 31, 12),
        rt::make<MyShamsi>(1403, 6, 1),
        rt::make<MyShamsi>(1403, 11, 30, 23, 59),  // the leap day
        rt::make<MyShamsi>(1404, 0, 1, 0, 0, 0, 1),
    };
    // Comparing neighbours is enough, since a chain of smaller-than steps orders the whole list. A
    // failure prints the later date of the pair.
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(ordered[i - 1]->shamsiTime(), ordered[i]->shamsiTime()) << ordered[i]->toString().toStdString();
}

// The conversion reads the fields of a MyShamsi or of an rt::Date as Solar Hijri ones, so 30
// Esfand 1403 at 14:25 gives 20 March 2025 at 14:25. Any of the other values tried gives the
// current time, even a string that looks like a date: it is not parsed.
TEST_F(CalendarData, ConversionBackToADateKeepsTheTimeAndRefusesOtherValues) {
    const auto back = MyShamsi::shamsiToMiladi(rt::Value(rt::make<MyShamsi>(1403, 11, 30, 14, 25, 9, 120)));
    EXPECT_EQ(ymdOf(*back), (Ymd{2025, 3, 20}));
    EXPECT_EQ(back->hours(), 14);
    EXPECT_EQ(back->minutes(), 25);
    EXPECT_EQ(back->milliseconds(), 120);
    // A Date's fields read as Solar Hijri fields.
    EXPECT_EQ(ymdOf(*MyShamsi::shamsiToMiladi(rt::Value(rt::make<rt::Date>(1403, 0, 1)))), (Ymd{2024, 3, 20}));
    for (const rt::Value& v : {rt::Value(QStringLiteral("1403/1/1")), rt::Value::null(), rt::Value()})
        EXPECT_EQ(MyShamsi::shamsiToMiladi(v)->time(), rt::Date::nowTime()) << v.toString().toStdString();
}

TEST_F(CalendarData, TheDayEventBubblesWithCopiesOfItsDates) {
    auto begin = gregorian({2024, 3, 29});
    auto end = gregorian({2024, 3, 30});
    auto contents = rt::make<CalenderContents>();
    contents->addContent(rt::Value(7), QStringLiteral("جلسه"), begin, end, 0xFF0000);
    CalenderEvent e(CalenderEvent::DATE_SELECTED, contents, *begin, *end);
    // Moves the caller's date to 1 March after the event was made. The event must still say 29
    // March, which shows that it holds a copy; the contents, in contrast, are shared and compared
    // by pointer.
    begin->setDate(1);
    EXPECT_TRUE(e.bubbles());
    EXPECT_FALSE(e.cancelable());
    EXPECT_EQ(e.data.get(), contents.get());
    EXPECT_EQ(ymdOf(*e.beginDate), (Ymd{2024, 3, 29}));
    const auto copy = e.clone().cast<CalenderEvent>();
    // The clone has to be a CalenderEvent again and not just a base event, or its dates would be
    // lost; a failed cast stops the test before the pointer is used.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->endDate->time(), end->time());
    EXPECT_EQ(CalenderConstants::dayNames.size(), 7);
    EXPECT_EQ(CalenderConstants::monthNames.last(), QStringLiteral("اسفند"));
}
