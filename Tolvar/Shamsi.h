#pragma once
// Conversion of calendar dates between the Gregorian and the Solar Hijri calendar by counting
// days from fixed epochs (1 January 1600 and 1 Farvardin 979, which is 20 March 1600). Months are
// counted from 1 on both sides. Dates from 20 March 1600 on are supported; the input is not
// validated, so a day past the end of its month counts on into the next month.
#include <array>
#include <cstdint>

class Shamsi {
public:
    /// Gregorian year, month (1-12) and day to [Solar Hijri year, month (1-12), day].
    static std::array<int, 3> MiladiToShamsi(int year, int month, int day);
    /// Solar Hijri year, month (1-12) and day to [Gregorian year, month (1-12), day].
    static std::array<int, 3> ShamsiToMiladi(int year, int month, int day);

private:
    /// Integer division truncated toward zero, the division used throughout.
    static int64_t Divides(int64_t a, int64_t b);
};
