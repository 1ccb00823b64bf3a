/*
 * Carries a tapped day to listeners, copying both dates so that later changes to the caller's date
 * objects do not reach the event.
 */
#include "diagrams/calender/CalenderEvent.h"

#include "diagrams/calender/DateManager.h"

CalenderEvent::CalenderEvent(QString type, rt::Ref<CalenderContents> data, const rt::Date& beginDate,
                             const rt::Date& endDate)
    : rt::Event(std::move(type), true, false), data(std::move(data)), beginDate(DateManager::copy(beginDate)),
      endDate(DateManager::copy(endDate)) {}

// The clone shares the contents object but gets date copies of its own.
rt::Ref<rt::Event> CalenderEvent::clone() const {
    return rt::make<CalenderEvent>(type(), data, *beginDate, *endDate);
}
