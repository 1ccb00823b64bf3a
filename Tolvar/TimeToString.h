#pragma once
// Text forms of dates, clock times and durations: year/month/day texts, zero-filled numbers,
// seconds and milliseconds, and hh:mm:ss texts; and colon-separated times read back as a number.
#include <QString>
#include <cstdint>

#include "runtime/core/Value.h"

class DateShamsi;
namespace rt {
class Date;
}

class TimeToString {
public:
    /// "2024/3/5" from the date's local fields, nothing zero-filled; with the time " 09:07", with
    /// the time and the seconds " 09:07:03" (the seconds alone add nothing).
    static QString dateToString(const rt::Date& date, bool withTime = false, bool withSeconds = false);
    /// The same text from a Solar Hijri date's fields ("1403/1/1 09:05").
    static QString dateToString(const DateShamsi& date, bool withTime = false, bool withSeconds = false);
    /// The value's text, with "0" put in front until it is `length` characters long.
    static QString numToString(const rt::Value& value, uint32_t length = 2);
    /// "1:02:03" is 3723: each colon-separated piece is a base-60 digit; a piece that is no
    /// number counts 0.
    static uint32_t stringToNumBased60(const QString& text);
    /// Whole seconds and the milliseconds left over, neither zero-filled: 61500 gives "61:500".
    static QString miliSecontToString(double milliseconds);
    /// The seconds rounded up, as mm:ss, or h:mm:ss from one hour on; every part zero-filled to two.
    static QString timeInString(double seconds);
};
