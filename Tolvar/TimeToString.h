#pragma once
// Text forms of clock times and durations: zero-filled numbers, seconds and milliseconds, and
// hh:mm:ss texts; and colon-separated times read back as a number.
#include <QString>
#include <cstdint>

#include "runtime/core/Value.h"

class TimeToString {
public:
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
