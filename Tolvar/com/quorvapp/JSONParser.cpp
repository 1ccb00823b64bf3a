/*
 * Moves model objects to JSON text and back, with a filter on each side that translates dates.
 * Writing passes values through dateController, which turns platform date text into server date
 * text; reading passes them through reciver, which turns date texts into date objects. The parsed
 * tree is then poured into an existing target by fillInPlace and parsParams, which call each other
 * to descend through nested models and typed lists. A copy is simply a write followed by a read
 * into a fresh instance.
 */
#include "com/quorvapp/JSONParser.h"

#include <QStringList>
#include <cmath>

#include "ServerDate.h"
#include "runtime/core/Array.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/Function.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/Json.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace {

// Blank text is refused before the conversion, so it never counts as a number whatever the
// conversion makes of it.
bool isNumberText(const QString& s) { return !s.trimmed().isEmpty() && !std::isnan(rt::Value::stringToNumber(s)); }

// The moment of the platform's text of a date, "Tue Mar 5 09:07:03 GMT+0330 2024".
double timeOfDateText(const QStringList& parts) {
    static const QStringList months = {u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
                                       u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs};
    // The position in the list is the zero-based month that the UTC call is given, so "Mar" is 2.
    // The caller has already made sure of six parts and a three-part clock, which the indexing
    // below relies on.
    const qsizetype month = months.indexOf(parts[1]);
    const QStringList clock = parts[3].split(QLatin1Char(':'));
    const QString zone = parts[4].mid(3);  // "+0330"
    if (month < 0 || zone.size() != 5) return std::nan("");
    const double zoneMinutes = (zone[0] == QLatin1Char('-') ? -1 : 1) * (zone.mid(1, 2).toInt() * 60 + zone.mid(3, 2).toInt());
    const double local = rt::Date::UTC(parts[5].toDouble(), double(month), parts[2].toDouble(), clock[0].toDouble(),
                                       clock[1].toDouble(), clock[2].toDouble());
    // The clock was read as if it were UTC, so the zone has to be taken off: 09:07:03 at +0330 is
    // 210 minutes ahead, giving 05:37:03 UTC, or 1709617023000.
    return local - zoneMinutes * 60000.0;
}

// The moment of a web service's date text: "/Date(1709617023000)/", or with the zone of the
// clock that wrote it, "/Date(1709617023000+0330)/". The number counts milliseconds since 1970
// UTC whatever zone follows it: the zone only tells where the date was written, so it does not
// move the moment; it is answered in `zone` ("+0330"), empty when there is none. NaN for a text
// of another form.
double momentOfServiceDate(const QString& text, QString& zone) {
    // Drops the six characters of "/Date(" and the two of ")/".
    QString number = text.mid(6, text.size() - 8);
    const qsizetype signAt = number.size() - 5;
    // A zone is a sign and four digits at the very end, with something before it. Requiring signAt
    // above 0 keeps a short negative moment such as "-1234" whole instead of reading it as a zone.
    if (signAt > 0 && (number[signAt] == QLatin1Char('+') || number[signAt] == QLatin1Char('-'))) {
        const QString suffix = number.mid(signAt);
        bool digits = true;
        for (qsizetype i = 1; i < suffix.size(); ++i) digits = digits && suffix[i].isDigit();
        if (digits) {
            zone = suffix;
            number.truncate(signAt);
        }
    }
    return number.trimmed().isEmpty() ? std::nan("") : rt::Value::stringToNumber(number);
}

// Primitive element types of typed lists, which hold values rather than model instances.
bool isPrimitiveClass(const QString& name) {
    static const QStringList primitives = {u"String"_qs, u"int"_qs, u"uint"_qs, u"Number"_qs, u"Boolean"_qs, u"*"_qs, u"Object"_qs};
    return primitives.contains(name);
}

// Converts one parsed element to the list's primitive type. A null or undefined String element
// becomes null rather than text; "*" and "Object" elements pass through unchanged.
rt::Value coerceTo(const QString& elementClass, const rt::Value& v) {
    if (elementClass == QLatin1String("String")) return v.isNullish() ? rt::Value::null() : rt::Value(v.toString());
    if (elementClass == QLatin1String("int")) return rt::Value(v.toInt());
    if (elementClass == QLatin1String("uint")) return rt::Value(v.toUint());
    if (elementClass == QLatin1String("Number")) return rt::Value(v.toNumber());
    if (elementClass == QLatin1String("Boolean")) return rt::Value(v.toBoolean());
    return v;
}

}  // namespace

QString JSONParser::stringify(const rt::Value& object) {
    auto filter = rt::Function::of([](const rt::Args& a) { return dateController(a.at(0).toString(), a.at(1)); }, 2);
    return rt::JSON::stringify(object, filter);
}

// Recognises a date purely by the shape of its text: weekday, month, day, clock, zone and year
// separated by single spaces. Whatever fails a test is returned as it came, so ordinary strings
// are written untouched.
rt::Value JSONParser::dateController(const QString&, const rt::Value& value) {
    if (!value.isString()) return value;
    const QString text = value.toString();
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 6) return value;
    // The zone of the platform's date text: "+" east of Greenwich and at it, "-" west of it.
    // Both are dates; leaving the western ones as platform text would lose them on the way back.
    if (!parts[4].startsWith(u"GMT") || !(parts[4].contains(QLatin1Char('+')) || parts[4].contains(QLatin1Char('-'))))
        return value;
    if (!isNumberText(parts[2]) || !isNumberText(parts[5]) || parts[3].split(QLatin1Char(':')).size() != 3) return value;
    const double time = timeOfDateText(parts);
    if (std::isnan(time)) return value;
    auto date = rt::Date::fromTime(time);
    return ServerDate::dateToServerDate2(date.get());
}

rt::Value JSONParser::reciver(const QString&, const rt::Value& value) {
    if (!value.isString()) return value;
    const QString text = value.toString();
    if (text.contains(u"/Date(")) {
        QString zone;
        auto date = rt::Date::fromTime(momentOfServiceDate(text, zone));
        rt::trace(QStringLiteral("Get date :"), text);
        if (zone.isEmpty()) rt::trace(QStringLiteral("It is : "), rt::Value(date));
        else rt::trace(QStringLiteral("It is : "), rt::Value(date), QStringLiteral("written at ") + zone);
        return rt::Value(date);
    }
    // A cheap test that spares most strings the full reading. The decision rests with
    // serverDateToDate2: when it answers nothing, the text stays a string.
    if (text.contains(QLatin1Char('-')) && text.contains(QLatin1Char('T')) && text.contains(QLatin1Char(':'))) {
        if (auto date = ServerDate::serverDateToDate2(text)) return rt::Value(date);
    }
    return value;
}

rt::Value JSONParser::parse(const QString& text, const rt::Value& target) {
    auto filter = rt::Function::of([](const rt::Args& a) { return reciver(a.at(0).toString(), a.at(1)); }, 2);
    // The whole text is parsed before the target is touched, so a syntax error leaves the target
    // as it was.
    const rt::Value parsed = rt::JSON::parse(text, filter);
    fillInPlace(target, parsed, QString());
    return target;
}

// Lists, arrays and dates are tested before the general case because they are objects too and
// would otherwise be filled field by field like a model. An answer of true means the field needs
// no further handling, even if a mismatch was only traced.
bool JSONParser::fillInPlace(const rt::Value& current, const rt::Value& value, const QString& name) {
    rt::Object* content = current.object();
    if (!content) return false;

    if (auto* list = dynamic_cast<rt::Vector*>(content)) {
        // Cleared before the value is examined, so null or a value of the wrong kind leaves the
        // list empty.
        list->items().clear();
        if (auto* source = value.as<rt::Array>()) {
            const QString elementClass = list->elementClass();
            for (const rt::Value& element : source->items()) {
                if (isPrimitiveClass(elementClass)) {
                    list->push(coerceTo(elementClass, element));
                    continue;
                }
                rt::Ref<rt::Object> instance = rt::ClassRegistry::create(elementClass);
                if (!instance) {
                    rt::trace(QStringLiteral("The class ") + elementClass + QStringLiteral(" cannot be made for ") + name);
                    // Later elements have the same class and would fail alike, so the filling
                    // stops here. True keeps the caller from replacing the list with null.
                    return true;
                }
                list->push(rt::Value(instance));
                // An element that holds no object, such as null, leaves the new instance with its
                // constructor's values, so positions in the list are kept.
                parsParams(element, *instance);
            }
        } else if (!value.isNullish()) {
            rt::trace(QStringLiteral("The parameter ") + name + QStringLiteral(" cannot pars on Vector"));
        }
        return true;
    }
    if (auto* list = dynamic_cast<rt::Array*>(content)) {
        if (auto* source = value.as<rt::Array>()) {
            // Unlike typed lists, arrays are overwritten by index and not cleared: [1, 2, 3]
            // filled from [9] becomes [9, 2, 3].
            for (int i = 0; i < source->length(); ++i) list->setAt(i, source->at(i));
        } else if (!value.isNullish()) {
            rt::trace(QStringLiteral("The parameter ") + name + QStringLiteral(" cannot pars on Array"));
        }
        return true;
    }
    if (auto* date = dynamic_cast<rt::Date*>(content)) {
        // Null counts as a wrong value here: it is traced and the date keeps its present time.
        if (auto* source = value.as<rt::Date>()) date->setTime(source->time());
        else rt::trace(QStringLiteral("Date value is wrong : ") + value.toString());
        return true;
    }
    if (value.isNullish()) return false;  // the holder sets the field to null
    parsParams(value, *content);
    return true;
}

// Walks the names in the source, not those in the target, so fields the text does not mention keep
// their values.
void JSONParser::parsParams(const rt::Value& source, rt::Object& target) {
    rt::Object* from = source.object();
    if (!from) return;
    for (const QString& name : from->keys()) {
        rt::Value value = from->get(name);
        if (value.isUndefined()) value = rt::Value::null();
        if (!target.hasOwnProperty(name)) continue;
        const rt::Value current = target.get(name);
        // A member that holds a function is never overwritten by data of the same name.
        if (current.as<rt::Function>()) continue;

        if (current.isObject()) {
            if (fillInPlace(current, value, name)) continue;
            // A nested model given null becomes null.
            rt::trace(QStringLiteral("But the value is null"));
            try {
                target.set(name, rt::Value::null());
            } catch (const rt::Error&) {
                rt::trace(QStringLiteral("The parameter is readonly : ") + rt::getQualifiedClassName(current));
            }
            continue;
        }
        try {
            // Reached for scalars and for fields that are null now; the latter receive the parsed
            // value itself, with no model built for it. The catch confines a refused assignment to
            // this field, and the rest are still filled.
            target.set(name, value);
        } catch (const rt::Error&) {
            rt::trace(QStringLiteral("The parameter is readonly : ") + rt::getQualifiedClassName(current));
        }
    }
}

rt::Value JSONParser::makeCopy(const rt::Value& object) {
    rt::trace(QStringLiteral("Clone created by JSONParser"));
    rt::Object* source = object.object();
    if (!source) return object;
    rt::Ref<rt::Object> copy = rt::ClassRegistry::create(source->className());
    if (!copy) {
        rt::trace(QStringLiteral("JSONParser cannot make a ") + source->className());
        return rt::Value::null();
    }
    // Since the content travels as text, nested objects are not shared with the original, and a
    // field that refuses assignment keeps what the constructor gave it.
    return parse(stringify(object), rt::Value(copy));
}
