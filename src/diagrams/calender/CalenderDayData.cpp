/*
 * Fixes what a day box needs to know about its day at construction, and tests intervals against
 * the day's half-open span from Mdate to `to`.
 */
#include "diagrams/calender/CalenderDayData.h"

#include "Tolvar/UnicodeStatic.h"
#include "diagrams/calender/DateManager.h"
#include "runtime/system/Log.h"

CalenderDayData::CalenderDayData(const rt::Date& date, const MyShamsi& shamsi, const rt::Date& today, uint32_t type)
    : Mdate(DateManager::copy(date)),
      SHdate(rt::make<MyShamsi>(shamsi.fullYear, shamsi.month, shamsi.date, shamsi.hours, shamsi.minutes,
                                shamsi.seconds, shamsi.milliseconds)) {
    if (type == CalenderDataType_day) {
        to = DateManager::copy(*Mdate);
        to->setDate(to->date() + 1);
    }
    // Comparing calendar fields rather than times lets `today` carry a time of day.
    _isCurrentDay = Mdate->fullYear() == today.fullYear() && Mdate->month() == today.month()
                    && Mdate->date() == today.date();
    _title = UnicodeStatic::arabicNumber(rt::Value::numberToString(SHdate->date));
    _isFriday = Mdate->day() == 5;
}

bool CalenderDayData::isContaining(const rt::Date& begin, const rt::Date& end) const {
    if (rt::Log::enabled()) {
        rt::trace(QStringLiteral("begin : "), begin.toString(), begin.time());
        rt::trace(QStringLiteral("end : "), end.toString(), end.time());
        rt::trace(QStringLiteral(".Mdate : "), Mdate->toString(), Mdate->time());
        if (to) rt::trace(QStringLiteral(".to : "), to->toString(), to->time());
    }
    // An interval that begins and ends at this day's midnight touches this day but not the one
    // before, whose `to` equals its begin.
    return to && begin.time() < to->time() && end.time() >= Mdate->time();
}
