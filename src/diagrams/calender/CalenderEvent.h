#pragma once
// A tapped day of the calendar: its start, its exclusive end (the next midnight) and the contents
// shown in it. Bubbles to the calendar's owner; cannot be cancelled.
#include "diagrams/calender/CalenderContents.h"
#include "runtime/events/Event.h"

class CalenderEvent : public rt::Event {
    RT_OBJECT("diagrams.calender::CalenderEvent")
public:
    static inline const QString DATE_SELECTED = QStringLiteral("DATE_SELECTED");

    /// Keeps `data` itself and copies of both dates, which must be given.
    CalenderEvent(QString type, rt::Ref<CalenderContents> data, const rt::Date& beginDate, const rt::Date& endDate);

    rt::Ref<CalenderContents> data;
    rt::Ref<rt::Date> beginDate;
    rt::Ref<rt::Date> endDate;

    rt::Ref<rt::Event> clone() const override;
};
