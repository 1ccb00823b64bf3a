/*
 * Converts between an encoded query string and the object's own properties. decode() adds to what
 * is already set, and toString() writes one pair for each value, so a name holding an Array
 * appears once per item.
 */
#include "runtime/net/URLVariables.h"

#include <QUrl>

#include "runtime/core/Array.h"

namespace rt {

namespace {
QString encodePart(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }
// Plus signs become spaces before the percent codes are decoded, so "a+b" gives "a b" while "%2B"
// still gives a real plus.
QString decodePart(QString s) { return QUrl::fromPercentEncoding(s.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8()); }
}  // namespace

URLVariables::URLVariables(const QString& source) {
    if (!source.isEmpty()) decode(source);
}

void URLVariables::decode(const QString& source) {
    for (const QString& pair : source.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first equals sign separates: "a=b=c" gives a the value "b=c". A pair without
        // one is a name with an empty value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = decodePart(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decodePart(pair.mid(eq + 1));
        if (!hasOwnProperty(name)) {
            set(name, Value(value.isNull() ? QStringLiteral("") : value));
            continue;
        }
        Value old = get(name);
        Ref<Array> list = old.ref<Array>();
        // The second value of a name turns the single one into an Array, and later ones are
        // appended: "a=1&a=2&a=3" gives 1, then [1, 2], then [1, 2, 3].
        if (!list) {
            list = Array::of({old});
            set(name, Value(list));
        }
        list->push(Value(value));
    }
}

QString URLVariables::toString() const {
    QStringList parts;
    for (const QString& name : keys()) {
        const Value v = get(name);
        if (auto* list = v.as<Array>()) {
            // An empty Array writes no pair at all, so its name is missing from the result.
            for (const Value& item : list->items()) parts << encodePart(name) + QLatin1Char('=') + encodePart(item.toString());
        } else {
            parts << encodePart(name) + QLatin1Char('=') + encodePart(v.toString());
        }
    }
    return parts.join(QLatin1Char('&'));
}

}  // namespace rt
