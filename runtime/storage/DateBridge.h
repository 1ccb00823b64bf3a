#pragma once
// How storage meets dates without depending on the Date class: a date is any object whose class
// name is "Date" and that stands for a number (its time in ms since 1970 UTC). Dates read back
// from storage are made through the class registry and given their time through the "time"
// property; until a Date class is registered they come back as that number.
#include "runtime/core/Value.h"

namespace rt::storage {

/// The object's time when it is a date.
std::optional<double> dateTime(const Object* o);
/// A Date with this time, or the time itself when no Date class is registered.
Value makeDate(double ms);

}  // namespace rt::storage
