#pragma once
// One Solar Hijri month: its first day and exclusive end (both at midnight, Gregorian and Solar
// Hijri), the weekday column its first day falls in (0 = Saturday ... 6 = Friday), its length
// and its days in order. Computed synchronously by setUp, which then calls onReady.
//
//   auto month = rt::make<CalenderDateData>();
//   month->setUp([&] { draw(month->eachDayData); }, anyDayOfTheMonth, today);
//   month->setUp(onReady, month->nextMonth(), today);      // and on to the next month
#include <cstdint>
#include <functional>
#include <vector>

#include "diagrams/calender/CalenderDayData.h"

class CalenderDateData : public rt::Object {
    RT_OBJECT("diagrams.calender::CalenderDateData")
public:
    std::function<void()> onReady;
    rt::Ref<rt::Date> enteredDate;
    rt::Ref<rt::Date> today;
    rt::Ref<rt::Date> firstDate;
    rt::Ref<rt::Date> lastDate;
    rt::Ref<MyShamsi> firstDateShamsi;
    rt::Ref<MyShamsi> lastDateShamsi;
    uint32_t firstDayOfTheWeek = 0;
    uint32_t lengthOfTheMonth = 0;
    std::vector<rt::Ref<CalenderDayData>> eachDayData;

    /// Finds the month of `enteredDate` (any day of it) and calls `onReady`.
    void setUp(std::function<void()> onReady, const rt::Date& enteredDate, const rt::Date& today);

    /// A day of the month shown (its first), of the next month and of the previous month (its last).
    rt::Ref<rt::Date> currentMonth() const;
    rt::Ref<rt::Date> nextMonth() const;
    rt::Ref<rt::Date> prevMonth() const;
    /// Whether today lies in this month.
    bool todayIsInThisMonth() const;

    void detectFirstAndLastDatesOfMonth();
    void findDateMeetings();
    void findDateDatas();
};
