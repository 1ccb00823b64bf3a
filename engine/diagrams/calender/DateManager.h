#pragma once
// Date helpers of the calendar.
#include "runtime/core/Ref.h"

namespace rt {
class Date;
}

class DateManager {
public:
    /// A new Date of the same local year, month, day and time of day.
    static rt::Ref<rt::Date> copy(const rt::Date& date);
};
