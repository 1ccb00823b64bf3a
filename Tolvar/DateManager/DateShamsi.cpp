#include "Tolvar/DateManager/DateShamsi.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Tolvar/Shamsi.h"
#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

RT_REGISTER_CLASS(DateShamsi, "DateManager::DateShamsi", "")

namespace {

double fieldValue(const rt::Value& v) { return v.isNullish() ? 0 : v.toNumber(); }

// A calendar field as the day arithmetic takes it: its whole part. The arithmetic counts days in
// 64 bits from int fields, so a field that is not finite, or so large that no Date could hold it,
// has no answer.
std::optional<int> calendarField(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e8) return std::nullopt;
    return int(std::trunc(v));
}

}  // namespace

DateShamsi::DateShamsi(const rt::Value& fullYear, const rt::Value& month, const rt::Value& date,
                       const rt::Value& hours, const rt::Value& minutes, const rt::Value& seconds,
                       const rt::Value& milliseconds)
    : fullYear(fieldValue(fullYear)), month(fieldValue(month)), date(fieldValue(date)),
      hours(fieldValue(hours)), minutes(fieldValue(minutes)), seconds(fieldValue(seconds)),
      milliseconds(fieldValue(milliseconds)) {}

rt::Ref<DateShamsi> DateShamsi::miladiToShamsi(const rt::Date& date) {
    if (!date.isValid()) {
        rt::trace(QStringLiteral("DateShamsi.miladiToShamsi: an invalid date has no Solar Hijri day"));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return rt::make<DateShamsi>(nan, nan, nan, nan, nan, nan, nan);
    }
    // Local fields: the day the user sees on the device's calendar, not the UTC day.
    const auto [y, m, d] = Shamsi::MiladiToShamsi(int(date.fullYear()), int(date.month()) + 1, int(date.date()));
    return rt::make<DateShamsi>(y, m - 1, d, date.hours(), date.minutes(), date.seconds(), date.milliseconds());
}

rt::Ref<rt::Date> DateShamsi::shamsiToMiladi(const rt::Value& value) {
    const DateShamsi* s = value.as<DateShamsi>();
    if (!s) {
        rt::trace(rt::Error(value.toString() + QStringLiteral(" is not in standard form")).toString());
        return rt::make<rt::Date>();
    }
    const auto year = calendarField(s->fullYear);
    const auto month = calendarField(s->month);
    const auto day = calendarField(s->date);
    if (!year || !month || !day) {
        rt::trace(rt::Error(s->toString() + QStringLiteral(" is not in standard form")).toString());
        return rt::make<rt::Date>(std::numeric_limits<double>::quiet_NaN());
    }
    const auto [gy, gm, gd] = Shamsi::ShamsiToMiladi(*year, *month + 1, *day);
    return rt::make<rt::Date>(gy, gm - 1, gd, s->hours, s->minutes, s->seconds, s->milliseconds);
}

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
