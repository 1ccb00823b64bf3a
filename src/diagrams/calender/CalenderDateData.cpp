#include "diagrams/calender/CalenderDateData.h"

#include <cmath>

#include "diagrams/calender/DateManager.h"
#include "runtime/system/Log.h"

namespace {

// The start of the calendar day `days` after d's. Each day is built from its fields rather than
// by moving one date along: where a zone's clocks skip midnight, the walk would otherwise carry
// 01:00 into every later day of the month.
rt::Ref<rt::Date> midnightOf(const rt::Date& d, int days = 0) {
    return rt::make<rt::Date>(d.fullYear(), d.month(), d.date() + days);
}

}  // namespace

void CalenderDateData::setUp(std::function<void()> ready, const rt::Date& entered, const rt::Date& todayDate) {
    onReady = std::move(ready);
    enteredDate = DateManager::copy(entered);
    today = DateManager::copy(todayDate);
    detectFirstAndLastDatesOfMonth();
}

void CalenderDateData::detectFirstAndLastDatesOfMonth() {
    eachDayData.clear();
    if (!enteredDate->isValid()) {
        // No day to start from: an empty month rather than a walk that never meets its month.
        rt::Log::write(QStringLiteral("CalenderDateData: the entered date is not a date"));
        firstDate = lastDate = nullptr;
        firstDateShamsi = lastDateShamsi = nullptr;
        firstDayOfTheWeek = lengthOfTheMonth = 0;
        findDateMeetings();
        return;
    }
    rt::Ref<rt::Date> d = midnightOf(*enteredDate);
    const double m = std::trunc(MyShamsi::miladiToShamsi(*d)->month);

    // Backwards from the entered day to the first day of the month.
    std::vector<rt::Ref<CalenderDayData>> before;
    rt::Ref<MyShamsi> shamsi = MyShamsi::miladiToShamsi(*d);
    do {
        before.push_back(rt::make<CalenderDayData>(*d, *shamsi, *today));
        d = midnightOf(*d, -1);
        shamsi = MyShamsi::miladiToShamsi(*d);
    } while (shamsi->month == m);
    d = midnightOf(*d, 1);
    firstDate = midnightOf(*d);
    firstDateShamsi = MyShamsi::miladiToShamsi(*firstDate);
    firstDayOfTheWeek = uint32_t(int(firstDate->day() + 1) % 7);
    eachDayData.assign(before.rbegin(), before.rend());

    // Forwards from the entered day; the walk steps one day into the next month.
    d = midnightOf(*enteredDate);
    do {
        d = midnightOf(*d, 1);
        shamsi = MyShamsi::miladiToShamsi(*d);
        eachDayData.push_back(rt::make<CalenderDayData>(*d, *shamsi, *today));
    } while (shamsi->month == m);
    d = midnightOf(*d, -1);
    eachDayData.pop_back();

    lengthOfTheMonth = uint32_t(eachDayData.size());
    lastDate = midnightOf(*d, 1);
    lastDateShamsi = MyShamsi::miladiToShamsi(*lastDate);
    findDateMeetings();
}

void CalenderDateData::findDateMeetings() { findDateDatas(); }

void CalenderDateData::findDateDatas() {
    if (onReady) onReady();
}

rt::Ref<rt::Date> CalenderDateData::currentMonth() const { return firstDate ? midnightOf(*firstDate) : nullptr; }

rt::Ref<rt::Date> CalenderDateData::nextMonth() const { return lastDate ? midnightOf(*lastDate) : nullptr; }

rt::Ref<rt::Date> CalenderDateData::prevMonth() const {
    if (!firstDate) return nullptr;
    return midnightOf(*firstDate, -1);
}

bool CalenderDateData::todayIsInThisMonth() const {
    const bool here = firstDate && lastDate && today && firstDate->time() <= today->time()
                      && today->time() < lastDate->time();
    rt::trace(here ? QStringLiteral("today is here") : QStringLiteral("today is not here"));
    return here;
}
