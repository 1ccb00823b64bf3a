#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>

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

// The conversions written out step by step in extended floating point, with truncating division
// and remainders whose sign follows the dividend, for inputs far outside the calendar where
// those rules decide the result.
namespace reference {

using Num = long double;
const int kMiladi[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kShamsi[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};

Num divides(Num a, Num b) { return std::trunc(a / b); }
Num rem(Num a, Num b) { return std::fmod(a, b); }
Ymd result(Num y, int i, Num d) { return {int(int64_t(y)), i + 1, int(int64_t(d))}; }

Ymd miladiToShamsi(int year, int month, int day) {
    const Num gy = Num(year) - 1600, gd = Num(day) - 1;
    const int gm = month - 1;
    Num g = 365 * gy + divides(gy + 3, 4) - divides(gy + 99, 100) + divides(gy + 399, 400);
    for (int i = 0; i < gm; ++i) g += kMiladi[i];
    if (gm > 1 && ((rem(gy, 4) == 0 && rem(gy, 100) != 0) || rem(gy, 400) == 0)) g += 1;
    g += gd;
    Num j = g - 79;
    const Num np = divides(j, 12053);
    j = rem(j, 12053);
    Num jy = 979 + 33 * np + 4 * divides(j, 1461);
    j = rem(j, 1461);
    if (j >= 366) {
        jy += divides(j - 1, 365);
        j = rem(j - 1, 365);
    }
    int i = 0;
    while (i < 11 && j >= kShamsi[i]) j -= kShamsi[i++];
    return result(jy, i, j + 1);
}

Ymd shamsiToMiladi(int year, int month, int day) {
    const Num jy = Num(year) - 979, jd = Num(day) - 1;
    Num j = 365 * jy + 8 * divides(jy, 33) + divides(rem(jy, 33) + 3, 4);
    for (int i = 0; i < month - 1; ++i) j += kShamsi[i];
    Num g = j + jd + 79;
    Num gy = 1600 + 400 * divides(g, 146097);
    g = rem(g, 146097);
    bool leap = true;
    if (g >= 36525) {
        g -= 1;
        gy += 100 * divides(g, 36524);
        g = rem(g, 36524);
        if (g >= 365) g += 1;
        else leap = false;
    }
    gy += 4 * divides(g, 1461);
    g = rem(g, 1461);
    if (g >= 366) {
        leap = false;
        g -= 1;
        gy += divides(g, 365);
        g = rem(g, 365);
    }
    int i = 0;
    while (i < 12 && g >= kMiladi[i] + (i == 1 && leap ? 1 : 0)) g -= kMiladi[i] + (i == 1 && leap ? 1 : 0), ++i;
    return result(gy, i, g + 1);
}

}  // namespace reference

TEST(ShamsiTest, OutOfRangeYearsAndDaysFollowTheArithmetic) {
    // Before the epoch the arithmetic gives no valid date, as it always has.
    EXPECT_EQ(Shamsi::MiladiToShamsi(1600, 3, 19), (Ymd{979, 1, 0}));
    const int extremes[] = {INT_MIN, -1000000, -1000, -1, 0, 1, 29, 31, 366, 979, 1600, 2024, 1000000, INT_MAX};
    for (int year : extremes)
        for (int month = 1; month <= 12; ++month)
            for (int day : extremes) {
                SCOPED_TRACE(testing::Message() << year << '-' << month << '-' << day);
                EXPECT_EQ(Shamsi::MiladiToShamsi(year, month, day), reference::miladiToShamsi(year, month, day));
                EXPECT_EQ(Shamsi::ShamsiToMiladi(year, month, day), reference::shamsiToMiladi(year, month, day));
            }
}
