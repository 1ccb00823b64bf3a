#pragma once
// A Solar Hijri date and time of day. The month counts from 0 (0 = Farvardin ... 11 = Esfand), as
// the platform's Date counts its months; the day counts from 1. The time of day is carried
// through conversions unchanged.
#include "runtime/core/Value.h"

namespace rt {
class Date;
}

class DateShamsi : public rt::Object {
    RT_OBJECT("DateManager::DateShamsi")
public:
    /// Each value that is null or undefined sets its field to 0; any other is read as a number.
    explicit DateShamsi(const rt::Value& fullYear = {}, const rt::Value& month = {},
                        const rt::Value& date = {}, const rt::Value& hours = {},
                        const rt::Value& minutes = {}, const rt::Value& seconds = {},
                        const rt::Value& milliseconds = {});

    double fullYear = 0;
    double month = 0;
    double date = 0;
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    double milliseconds = 0;

    /// The Solar Hijri day of the date's local calendar day, with its local time of day. An
    /// invalid date gives a value whose fields are all NaN (and a trace line).
    static rt::Ref<DateShamsi> miladiToShamsi(const rt::Date& date);
    /// The local-time Date of a DateShamsi, its time of day kept. Anything else (null included)
    /// is not converted: a trace line says so and the answer is the current moment. A DateShamsi
    /// whose year, month or day is no usable number gives an invalid Date.
    static rt::Ref<rt::Date> shamsiToMiladi(const rt::Value& value);

    /// A key that orders any two dates chronologically while their fields are within their
    /// calendar ranges (a month counts as 32 days, a year as 416). Its differences are no durations.
    double shamsiTime() const;

    /// "[1403,0,1   9:5:0]": year, month as stored, day, three spaces, hours:minutes:seconds.
    QString toString() const override;
    const rt::FieldTable* fieldTable() const override;
};
