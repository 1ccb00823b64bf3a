#pragma once
// A Solar Hijri date and time of day. The month counts from 0 (0 = Farvardin ... 11 = Esfand), as
// the platform's Date counts its months; the day counts from 1. The time of day is carried
// through conversions unchanged.
#include "runtime/core/Value.h"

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

    /// A key that orders any two dates chronologically while their fields are within their
    /// calendar ranges (a month counts as 32 days, a year as 416). Its differences are no durations.
    double shamsiTime() const;

    /// "[1403,0,1   9:5:0]": year, month as stored, day, three spaces, hours:minutes:seconds.
    QString toString() const override;
    const rt::FieldTable* fieldTable() const override;
};
