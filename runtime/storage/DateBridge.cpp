/*
 * Works with the class name, the registry and a named property alone, so storage code can read and
 * build dates without including the Date header.
 */
#include "runtime/storage/DateBridge.h"

#include "runtime/system/ClassRegistry.h"

namespace rt::storage {

std::optional<double> dateTime(const Object* o) {
    if (!o || o->className() != QLatin1String("Date")) return std::nullopt;
    return o->primitiveNumber();
}

Value makeDate(double ms) {
    Ref<Object> date = ClassRegistry::create(QStringLiteral("Date"));
    if (!date) return Value(ms);
    date->set(QStringLiteral("time"), Value(ms));
    return Value(date);
}

}  // namespace rt::storage
