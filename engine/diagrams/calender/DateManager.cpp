/*
 * Rebuilds a date from its local fields, so the copy is an object of its own.
 */
#include "diagrams/calender/DateManager.h"

#include "runtime/lang/Date.h"

rt::Ref<rt::Date> DateManager::copy(const rt::Date& date) {
    return rt::make<rt::Date>(date.fullYear(), date.month(), date.date(), date.hours(), date.minutes(), date.seconds(),
                              date.milliseconds());
}
