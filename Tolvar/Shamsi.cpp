/*
 * Converts between the two calendars by turning a date into a count of days, shifting it by the
 * distance between the epochs, and peeling off leap cycles, years and months in the other
 * calendar. The two methods mirror each other and share the constants below: 20 March 2024 is day
 * 154942 from 1600, so day 154863 from 979, which is 1 Farvardin 1403.
 */
#include "Tolvar/Shamsi.h"

namespace {

constexpr int kMiladiMonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Esfand gets its 30th day in a leap year only through the year arithmetic.
constexpr int kShamsiMonths[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};

// Eight four-year groups and one plain year: 8 * 1461 + 365 = 12053.
constexpr int64_t kDaysIn33ShamsiYears = 33 * 365 + 8;
constexpr int64_t kDaysIn4Years = 4 * 365 + 1;
constexpr int64_t kDaysIn400MiladiYears = 400 * 365 + 97;
constexpr int64_t kDaysInCenturyWithoutLastLeap = 100 * 365 + 24;
// 1 Farvardin 979 is day 79 after 1 January 1600.
constexpr int64_t kShamsiEpochOffset = 79;

}  // namespace

int64_t Shamsi::Divides(int64_t a, int64_t b) { return a / b; }

std::array<int, 3> Shamsi::MiladiToShamsi(int year, int month, int day) {
    // Everything is counted in 64 bits so that no input, however far out of range, overflows;
    // C++ division and remainder truncate toward zero, as the arithmetic expects.
    const int64_t gy = int64_t(year) - 1600;
    const int64_t gm = int64_t(month) - 1;
    const int64_t gd = int64_t(day) - 1;

    // The divisions count leap days in the years before this one; its own is added below, once
    // February is past.
    int64_t g = 365 * gy + Divides(gy + 3, 4) - Divides(gy + 99, 100) + Divides(gy + 399, 400);
    for (int64_t i = 0; i < gm && i < 12; ++i) g += kMiladiMonths[i];
    const bool leap = (gy % 4 == 0 && gy % 100 != 0) || gy % 400 == 0;
    if (gm > 1 && leap) ++g;
    g += gd;

    int64_t j = g - kShamsiEpochOffset;
    const int64_t np = Divides(j, kDaysIn33ShamsiYears);
    j %= kDaysIn33ShamsiYears;
    int64_t jy = 979 + 33 * np + 4 * Divides(j, kDaysIn4Years);
    j %= kDaysIn4Years;
    // The first year of a group has 366 days, so day 366 opens the second year.
    if (j >= 366) {
        jy += Divides(j - 1, 365);
        j = (j - 1) % 365;
    }

    // Stopping at the last month keeps day 365 of a leap year in Esfand: 365 - 336 = 29, the 30th.
    int i = 0;
    while (i < 11 && j >= kShamsiMonths[i]) j -= kShamsiMonths[i++];
    return {int(jy), i + 1, int(j + 1)};
}

std::array<int, 3> Shamsi::ShamsiToMiladi(int year, int month, int day) {
    const int64_t jy = int64_t(year) - 979;
    const int64_t jm = int64_t(month) - 1;
    const int64_t jd = int64_t(day) - 1;

    int64_t j = 365 * jy + 8 * Divides(jy, 33) + Divides(jy % 33 + 3, 4);
    for (int64_t i = 0; i < jm && i < 12; ++i) j += kShamsiMonths[i];
    int64_t g = j + jd + kShamsiEpochOffset;

    int64_t gy = 1600 + 400 * Divides(g, kDaysIn400MiladiYears);
    g %= kDaysIn400MiladiYears;
    bool leap = true;
    // Only the first century of a 400-year block opens with a leap year and has 36525 days. In
    // later ones a day is put back after the plain first year, so that the four-year split below
    // still fits.
    if (g >= 36525) {
        --g;
        gy += 100 * Divides(g, kDaysInCenturyWithoutLastLeap);
        g %= kDaysInCenturyWithoutLastLeap;
        if (g >= 365) ++g;
        else leap = false;
    }
    gy += 4 * Divides(g, kDaysIn4Years);
    g %= kDaysIn4Years;
    if (g >= 366) {
        leap = false;
        --g;
        gy += Divides(g, 365);
        g %= 365;
    }

    int i = 0;
    while (i < 12 && g >= kMiladiMonths[i] + (i == 1 && leap ? 1 : 0)) {
        g -= kMiladiMonths[i] + (i == 1 && leap ? 1 : 0);
        ++i;
    }
    return {int(gy), i + 1, int(g + 1)};
}
