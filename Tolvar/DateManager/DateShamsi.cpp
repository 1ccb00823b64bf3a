#include "Tolvar/DateManager/DateShamsi.h"

#include <utility>

#include "runtime/core/FieldTable.h"

namespace {

double fieldValue(const rt::Value& v) { return v.isNullish() ? 0 : v.toNumber(); }

}  // namespace

DateShamsi::DateShamsi(const rt::Value& fullYear, const rt::Value& month, const rt::Value& date,
                       const rt::Value& hours, const rt::Value& minutes, const rt::Value& seconds,
                       const rt::Value& milliseconds)
    : fullYear(fieldValue(fullYear)), month(fieldValue(month)), date(fieldValue(date)),
      hours(fieldValue(hours)), minutes(fieldValue(minutes)), seconds(fieldValue(seconds)),
      milliseconds(fieldValue(milliseconds)) {}

double DateShamsi::shamsiTime() const {
    return milliseconds + 1000.0 * seconds + 60000.0 * minutes + 3600000.0 * hours
           + 86400000.0 * date + 2764800000.0 * month + 35942400000.0 * fullYear;
}

QString DateShamsi::toString() const {
    auto n = [](double d) { return rt::Value::numberToString(d); };
    return QStringLiteral("[") + n(fullYear) + u',' + n(month) + u',' + n(date) + QStringLiteral("   ")
           + n(hours) + u':' + n(minutes) + u':' + n(seconds) + u']';
}

const rt::FieldTable* DateShamsi::fieldTable() const {
    // The builder's chain yields an lvalue; the table is taken from it by move.
    static const rt::FieldTable table = std::move(rt::Fields<DateShamsi>(staticClassName())
        .field("fullYear", &DateShamsi::fullYear)
        .field("month", &DateShamsi::month)
        .field("date", &DateShamsi::date)
        .field("hours", &DateShamsi::hours)
        .field("minutes", &DateShamsi::minutes)
        .field("seconds", &DateShamsi::seconds)
        .field("milliseconds", &DateShamsi::milliseconds));
    return &table;
}
