#pragma once
// A compact text of a value for test expectations: "text" for strings, @ms for dates,
// bytes(hex) for byte arrays, [a,b] for lists and {Name:value} for objects in key order.
#include <QString>

#include "runtime/core/Value.h"

namespace testenv {

QString show(const rt::Value& v);

}  // namespace testenv
