#pragma once
// One day of a calendar month: the Gregorian day, the same day in Solar Hijri, the day's
// exclusive end (the next calendar day), and whether it is a Friday or the given today.
// It keeps copies of the dates it is given, so a walking date can move on afterwards.
#include <cstdint>

#include "diagrams/calender/MyShamsi.h"
#include "runtime/lang/Date.h"

class CalenderDayData : public rt::Object {
    RT_OBJECT("diagrams.calender::CalenderDayData")
public:
    /// The only day kind.
    static constexpr uint32_t CalenderDataType_day = 1;

    CalenderDayData(const rt::Date& date, const MyShamsi& shamsi, const rt::Date& today,
                    uint32_t type = CalenderDataType_day);

    rt::Ref<rt::Date> Mdate;
    rt::Ref<MyShamsi> SHdate;
    /// A copy of Mdate one calendar day on (null for other kinds).
    rt::Ref<rt::Date> to;

    bool isFriday() const { return _isFriday; }
    /// The Solar Hijri day of the month in decimal digits.
    const QString& title() const { return _title; }
    bool isCurrentDay() const { return _isCurrentDay; }

    /// Whether an interval touches this day: it begins before the day's end and does not end
    /// before the day's start.
    bool isContaining(const rt::Date& begin, const rt::Date& end) const;

private:
    QString _title;
    bool _isFriday = false;
    bool _isCurrentDay = false;
};
