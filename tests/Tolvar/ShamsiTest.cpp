#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "Tolvar/Shamsi.h"

namespace {

using Ymd = std::array<int, 3>;

struct DatePair {
    Ymd miladi, shamsi;
};

// Known pairs, both ways: Nowruz either side of a leap year, the last days of leap and common
// years, a Gregorian leap day and the epoch.
const DatePair kPairs[] = {
    {{2024, 3, 20}, {1403, 1, 1}},   {{2024, 3, 19}, {1402, 12, 29}}, {{2025, 3, 20}, {1403, 12, 30}},
    {{2025, 3, 21}, {1404, 1, 1}},   {{2021, 3, 20}, {1399, 12, 30}}, {{2021, 3, 21}, {1400, 1, 1}},
    {{2000, 2, 29}, {1378, 12, 10}}, {{2024, 1, 1}, {1402, 10, 11}},  {{1600, 3, 20}, {979, 1, 1}},
    {{1979, 2, 11}, {1357, 11, 22}}, {{1921, 3, 21}, {1300, 1, 1}},   {{2024, 12, 31}, {1403, 10, 11}},
    {{2023, 9, 23}, {1402, 7, 1}},   {{2023, 9, 22}, {1402, 6, 31}},
};

bool shamsiLeap(int year) {
    const int r = (year - 979) % 33;
    return r % 4 == 0 && r <= 28;
}

int shamsiMonthLength(int year, int month) {
    if (month <= 6) return 31;
    if (month <= 11) return 30;
    return shamsiLeap(year) ? 30 : 29;
}

Ymd nextShamsiDay(Ymd d) {
    if (d[2] < shamsiMonthLength(d[0], d[1])) return {d[0], d[1], d[2] + 1};
    if (d[1] < 12) return {d[0], d[1] + 1, 1};
    return {d[0] + 1, 1, 1};
}

}  // namespace

TEST(ShamsiTest, KnownDatesConvertBothWays) {
    for (const DatePair& p : kPairs) {
        SCOPED_TRACE(testing::Message() << p.miladi[0] << '-' << p.miladi[1] << '-' << p.miladi[2]);
        EXPECT_EQ(Shamsi::MiladiToShamsi(p.miladi[0], p.miladi[1], p.miladi[2]), p.shamsi);
        EXPECT_EQ(Shamsi::ShamsiToMiladi(p.shamsi[0], p.shamsi[1], p.shamsi[2]), p.miladi);
    }
}

TEST(ShamsiTest, EveryDayFromTheEpochRoundTripsAndFollowsTheDayBefore) {
    // The Gregorian side comes from the standard library's calendar; the Solar Hijri side must
    // advance one day at a time with the month lengths and the 8-in-33 leap years.
    using namespace std::chrono;
    sys_days day = sys_days(year{1600} / March / 20);
    const sys_days end = sys_days(year{2600} / January / 1);
    Ymd expected = {979, 1, 1};
    for (; day < end; day += days{1}) {
        const year_month_day g(day);
        const int gy = int(g.year()), gm = int(unsigned(g.month())), gd = int(unsigned(g.day()));
        const Ymd s = Shamsi::MiladiToShamsi(gy, gm, gd);
        ASSERT_EQ(s, expected) << gy << '-' << gm << '-' << gd;
        ASSERT_EQ(Shamsi::ShamsiToMiladi(s[0], s[1], s[2]), (Ymd{gy, gm, gd})) << gy << '-' << gm << '-' << gd;
        expected = nextShamsiDay(expected);
    }
}

TEST(ShamsiTest, EsfandHasThirtyDaysInLeapYearsOnly) {
    for (int year : {1395, 1399, 1403, 1408}) {
        SCOPED_TRACE(year);
        const Ymd g = Shamsi::ShamsiToMiladi(year, 12, 30);
        EXPECT_EQ(Shamsi::MiladiToShamsi(g[0], g[1], g[2]), (Ymd{year, 12, 30}));
    }
    // In a common year the 30th of Esfand is Nowruz: 1402-12-30 and 1403-1-1 are one day.
    for (int year : {1400, 1401, 1402, 1404}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(Shamsi::ShamsiToMiladi(year, 12, 30), Shamsi::ShamsiToMiladi(year + 1, 1, 1));
    }
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1402, 12, 30), (Ymd{2024, 3, 20}));
}

TEST(ShamsiTest, DaysPastTheMonthCountOn) {
    EXPECT_EQ(Shamsi::ShamsiToMiladi(1403, 7, 31), Shamsi::ShamsiToMiladi(1403, 8, 1));
    EXPECT_EQ(Shamsi::MiladiToShamsi(2023, 2, 29), Shamsi::MiladiToShamsi(2023, 3, 1));
}

TEST(ShamsiTest, OutOfRangeInputGivesSomeDateAndNeverFails) {
    // Before the epoch the arithmetic gives no valid date, as it always has.
    EXPECT_EQ(Shamsi::MiladiToShamsi(1600, 3, 19), (Ymd{979, 1, 0}));
    for (int v : {INT_MIN, -1000, -1, 0, 13, 1000, INT_MAX}) {
        Shamsi::MiladiToShamsi(v, v, v);
        Shamsi::ShamsiToMiladi(v, v, v);
        Shamsi::MiladiToShamsi(2024, v, 1);
        Shamsi::ShamsiToMiladi(1403, v, 1);
    }
}
