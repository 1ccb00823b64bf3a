// Date and time fields: what typed boxes read as (a table), what a date shows in each calendar,
// the placeholders, and the change events a date field sends while the user types.
#include <gtest/gtest.h>

#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopFieldDate.h"
#include "popForm/PopFieldTime.h"
#include "runtime/events/Event.h"
#include "runtime/lang/Date.h"
#include "support/PopupTestSupport.h"

namespace {

// Writes the date without padding, as in 2023-3-21. month() counts from 0, hence the + 1. A null
// reference becomes the text "null", so refused input can stand in the same table as readable
// input.
QString ymd(const rt::Ref<rt::Date>& d) {
    if (!d) return QStringLiteral("null");
    return QStringLiteral("%1-%2-%3").arg(d->fullYear()).arg(d->month() + 1).arg(d->date());
}

struct DateFieldTest : poptest::PopupTest {
    // Hands the same reference back, so a test can build, place and keep a widget in one
    // expression. Each widget lands on the same spot, so two in one test overlap.
    template <class W>
    rt::Ref<W> onStage(rt::Ref<W> w) {
        w->setX(384);
        w->setY(200);
        stage->addChild(w.get());
        return w;
    }
};

}  // namespace

TEST(DateFieldReading, TypedBoxesReadInTheCalendarTheirYearSelects) {
    struct Case {
        const char *y, *m, *d, *expected;
    };
    // Month and day are typed counting from 1. The Gregorian limits are held from both sides: 1849
    // is refused and 1850 read, 2100 read and 2101 refused. On the Solar Hijri side 1500 still
    // reads while 1600 does not; the years between are not pinned down here.
    const Case cases[] = {
        {"1402", "1", "1", "2023-3-21"},   // Solar Hijri
        {"2", "1", "1", "1923-3-22"},      // two digits: 1302
        {"99", "12", "29", "2021-3-19"},   // 1399
        {"1499", "12", "29", "2121-3-20"},
        {"1500", "1", "1", "2121-3-21"},   // 1500 is still a Solar Hijri year
        {"1850", "1", "1", "1850-1-1"},    // Gregorian from 1850
        {"2100", "12", "31", "2100-12-31"},
        {"2024", "2", "29", "2024-2-29"},
        {"1199", "1", "1", "null"},
        {"2101", "1", "1", "null"},
        {"1600", "1", "1", "null"},
        {"1849", "1", "1", "null"},
        {"1402", "13", "1", "null"},
        {"1402", "0", "1", "null"},
        {"1402", "1", "32", "null"},
        {"1402", "1", "0", "null"},
        {"1402", "7", "31", "null"},       // Mehr has 30 days
        {"1402", "12", "30", "null"},      // Esfand of 1402 has 29
        {"1403", "12", "30", "2025-3-20"}, // ... of the leap year 1403, 30
        {"2023", "2", "29", "null"},       // no 29 February in 2023
        {"2023", "4", "31", "null"},
        {"", "1", "1", "null"},
        {"yyyy", "mm", "dd", "null"},
        {"14a2", "1", "1", "null"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the typed text is
    // printed to show which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(ymd(PopFieldDate::readDate(QLatin1String(c.y), QLatin1String(c.m), QLatin1String(c.d))),
                  QLatin1String(c.expected))
            << c.y << "/" << c.m << "/" << c.d;
}

TEST(DateFieldReading, TypedTimesReadAsThatTimeToday) {
    // Only the year, month and day of this value are used, as the base for the expected time of
    // each valid row.
    auto today = rt::make<rt::Date>();
    struct Case {
        const char *h, *m;
        // dayShift is the number of days added to today. In rows with valid set to false these
        // three numbers are never compared, because the loop moves on before reaching them.
        int dayShift, hours, minutes;
        bool valid;
    };
    const Case cases[] = {
        {"7", "5", 0, 7, 5, true},
        {"0", "0", 0, 0, 0, true},
        {"24", "0", 1, 0, 0, true},  // midnight of the next day
        {"23", "60", 0, 0, 0, false},
        {"25", "0", 0, 0, 0, false},
        {"-1", "0", 0, 0, 0, false},
        {"7", "", 0, 0, 0, false},
        {"hh", "mm", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto t = PopFieldTime::readTime(QLatin1String(c.h), QLatin1String(c.m));
        // Checked before anything is read through t: a row that should be valid but gave null ends
        // the test here instead of dereferencing null below.
        ASSERT_EQ(bool(t), c.valid) << c.h << ":" << c.m;
        if (!t) continue;
        // For 24:00 the day argument is today's date plus 1. On the last day of a month that is
        // one past the month's length, so this relies on the Date constructor carrying it into the
        // next month.
        auto expected = rt::make<rt::Date>(today->fullYear(), today->month(), today->date() + c.dayShift, c.hours, c.minutes);
        EXPECT_EQ(t->time(), expected->time()) << c.h << ":" << c.m;
        // The boxes hold hours and minutes only, so the reading must set the smaller units to zero
        // and not keep those of the current moment.
        EXPECT_EQ(t->seconds(), 0);
        EXPECT_EQ(t->milliseconds(), 0);
    }
}

TEST_F(DateFieldTest, APersianFieldShowsTheSolarDateAndAGregorianOneTheGregorian) {
    // The month argument counts from 0, so 2 is March: 21 March 2023, which is 1 Farvardin 1402.
    // The last argument of the two fields below picks the calendar shown for this same day.
    auto date = rt::make<rt::Date>(2023, 2, 21);
    auto persian = onStage(rt::make<PopFieldDate>(QString::fromUtf8("تاریخ"), date, true));
    EXPECT_EQ(persian->yearTF->text(), QStringLiteral("1402"));
    EXPECT_EQ(persian->monthTF->text(), QStringLiteral("1"));
    EXPECT_EQ(persian->dayTF->text(), QStringLiteral("1"));
    // Reading the Solar Hijri boxes back gives the Gregorian day it started from, so showing a
    // date and reading it lose nothing.
    EXPECT_EQ(ymd(persian->date()), QStringLiteral("2023-3-21"));
    auto gregorian = onStage(rt::make<PopFieldDate>(QStringLiteral("Date"), date, false));
    EXPECT_EQ(gregorian->yearTF->text(), QStringLiteral("2023"));
    EXPECT_EQ(gregorian->monthTF->text(), QStringLiteral("3"));
    EXPECT_EQ(gregorian->dayTF->text(), QStringLiteral("21"));
}

TEST_F(DateFieldTest, WithoutADateThePlaceholdersShowAndTheValueIsNullUntilAllBoxesHoldNumbers) {
    auto field = onStage(rt::make<PopFieldDate>(QString::fromUtf8("تاریخ"), nullptr, true));
    EXPECT_EQ(field->yearTF->text(), QStringLiteral("")) << "the placeholder is a hint, not the value";
    EXPECT_TRUE(field->data().isNull());
    int changes = 0;
    // Added after construction, so the count covers only what the typing below sends.
    field->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    poptest::typeInto(field->yearTF.get(), QStringLiteral("1403"));
    poptest::typeInto(field->monthTF.get(), QStringLiteral("7"));
    // Year and month are filled but the day is still a placeholder, and an incomplete date counts
    // as no date, not as the first of the month.
    EXPECT_TRUE(field->data().isNull());
    poptest::typeInto(field->dayTF.get(), QString::fromUtf8("۱۵"));  // Persian digits read as numbers
    // 1 Mehr 1403 is 22 September 2024, so 15 Mehr is 14 days later, 6 October.
    EXPECT_EQ(ymd(field->date()), QStringLiteral("2024-10-6"));
    EXPECT_GE(changes, 3) << "every typed change reaches the widget";

    // update replaces what was typed, 1403/7/15, with the new date, and a null value then takes
    // the field back to having no date.
    field->update(rt::Value(rt::make<rt::Date>(2023, 2, 21)));
    EXPECT_EQ(field->yearTF->text(), QStringLiteral("1402"));
    field->update(rt::Value::null());
    EXPECT_TRUE(field->data().isNull());
}

TEST_F(DateFieldTest, ATimeFieldShowsTheHoursAndMinutesAndSendsNoChanges) {
    auto time = onStage(rt::make<PopFieldTime>(QString::fromUtf8("ساعت"), rt::make<rt::Date>(2024, 0, 1, 7, 5), true));
    EXPECT_EQ(time->houreTF->text(), QStringLiteral("7"));
    EXPECT_EQ(time->minutesTF->text(), QStringLiteral("5"));
    int changes = 0;
    time->addEventListener(rt::Event::CHANGE, [&](rt::Event&) { ++changes; });
    // Only the minutes are retyped. The 7 shown from the start must still be in the hours box,
    // since date() reads both boxes.
    poptest::typeInto(time->minutesTF.get(), QStringLiteral("30"));
    auto read = time->date();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hours(), 7);
    EXPECT_EQ(read->minutes(), 30);
    // Unlike the date field, typing here sends no CHANGE, so a listener has to ask for date() to
    // learn the new time.
    EXPECT_EQ(changes, 0);
    auto empty = onStage(rt::make<PopFieldTime>(QString::fromUtf8("ساعت")));
    EXPECT_TRUE(empty->data().isNull());
}

TEST(MyShamsiTest, ConvertsAndWritesSolarDates) {
    // Month 6 is July: 31 July 2015 is 9 Mordad 1394. The written month is 5, counted from 1, and
    // nothing is padded with zeros.
    auto s = MyShamsi::miladiToShamsi(*rt::make<rt::Date>(2015, 6, 31, 8, 5, 9));
    EXPECT_EQ(s->showStringFormat(), QStringLiteral("1394/5/9    8:5:9"));
    // The flags (true, false) drop the seconds, while (false, true) drop the whole time.
    EXPECT_EQ(s->showStringFormat(true, false), QStringLiteral("1394/5/9    8:5"));
    EXPECT_EQ(s->showStringFormat(false, true), QStringLiteral("1394/5/9"));
    // toString puts three spaces before the time where showStringFormat puts four, so the two
    // texts are not equal for the same moment.
    EXPECT_EQ(s->toString(), QStringLiteral("1394/5/9   8:5:9"));
    auto back = MyShamsi::shamsiToMiladi(rt::Value(s));
    EXPECT_EQ(ymd(back), QStringLiteral("2015-7-31"));
    EXPECT_EQ(back->hours(), 8);
    // A Date's fields read as Solar Hijri fields.
    EXPECT_EQ(ymd(MyShamsi::shamsiToMiladi(rt::Value(rt::make<rt::Date>(1402, 0, 1)))), QStringLiteral("2023-3-21"));
    // The month counts from 0 here: 11 is Esfand, with 30 days in the leap year 1403 and 29 in
    // 1402; 5 is Shahrivar with 31 and 6 is Mehr with 30.
    EXPECT_EQ(MyShamsi::monthLength(1403, 11), 30);
    EXPECT_EQ(MyShamsi::monthLength(1402, 11), 29);
    EXPECT_EQ(MyShamsi::monthLength(1402, 5), 31);
    EXPECT_EQ(MyShamsi::monthLength(1402, 6), 30);
}
