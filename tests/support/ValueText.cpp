/*
 * Turns a value into text by recursion, so that nested values compare as one string.
 */
#include "support/ValueText.h"

#include <QStringList>

#include "runtime/core/Array.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"

namespace testenv {

QString show(const rt::Value& v) {
    // Dates, byte arrays and arrays are objects too, so they are tested before the general object
    // case, which would print their keys.
    if (auto* d = v.as<rt::Date>()) return QStringLiteral("@") + rt::Value::numberToString(d->time());
    if (auto* b = v.as<rt::ByteArray>()) return QStringLiteral("bytes(") + QString::fromLatin1(b->data().toHex()) + QLatin1Char(')');
    if (v.isString()) return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (auto* a = v.as<rt::Array>()) {
        QStringList parts;
        for (const rt::Value& x : a->items()) parts << show(x);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (v.isObject()) {
        QStringList parts;
        for (const QString& k : v.object()->keys()) parts << k + QLatin1Char(':') + show(v.object()->get(k));
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // Numbers, booleans, null and undefined remain and print without quotes, which keeps 5 apart
    // from "5".
    return v.toString();
}

}  // namespace testenv
