#pragma once
// Dates as they travel in text: the ISO-like form with a zone offset that typed JSON writes and
// reads ("2024-3-5T09:07:03+03:30"), and a 12-hour clock form ("3/5/2024 9:7:3 AM").
#include <QString>

#include "runtime/core/Ref.h"

namespace rt {
class Date;
}

class ServerDate {
public:
    /// The ISO-like form of the date's local time and the device's zone offset; "" for null.
    static QString dateToServerDate2(const rt::Date* date);
    /// The moment an ISO-like text names (a text without zone is UTC); null, after a trace line,
    /// for a text that is not one.
    static rt::Ref<rt::Date> serverDateToDate2(const QString& text);
    /// The 12-hour form of the date's local time; "" for null.
    static QString dateToServerDate(const rt::Date* date);
    /// The local moment a 12-hour text names; now for an empty text; an invalid date, after a
    /// trace line, for a text that is not one.
    static rt::Ref<rt::Date> serverDateToDate(const QString& text);
    /// A new date of the same moment; null for null.
    static rt::Ref<rt::Date> copyDate(const rt::Date* date);
};
