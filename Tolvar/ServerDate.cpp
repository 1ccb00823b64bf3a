/*
 * Converts dates to and from two text forms, each with its own writer and reader. The ISO-like
 * pair carries the zone offset, so its reader finds the same moment, to the second, whatever zone
 * the device is in. The 12-hour pair carries local fields only, and its reader takes them as local
 * time again. Both readers check the number of pieces before they use them, and no state is kept
 * between calls.
 */
#include "ServerDate.h"

#include <QStringList>
#include <cmath>

#include "TimeToString.h"
#include "runtime/lang/Date.h"
#include "runtime/system/Log.h"

namespace {

// A piece of a date text as a whole number: a fraction is cut off; null when it is no number.
std::optional<double> wholeNumber(const QString& piece) {
    const double n = rt::Value::stringToNumber(piece);
    // Blank text is tested apart from NaN, so that the empty month in "2024--5" is refused even
    // where the conversion reads blank as 0.
    if (std::isnan(n) || piece.trimmed().isEmpty()) return std::nullopt;
    return std::trunc(n);
}

}  // namespace

QString ServerDate::dateToServerDate2(const rt::Date* date) {
    if (!date) return QString();
    // The offset is UTC minus local time in minutes, negative east of Greenwich, so the sign is
    // turned for the text: -210 is written as +03:30.
    const double offset = date->timezoneOffset();
    const QString zone = TimeToString::timeInString(std::fabs(offset));  // minutes read as seconds: 210 gives 03:30
    const QString sign = offset < 0 ? QStringLiteral("+") : QStringLiteral("-");
    auto two = [](double n) { return TimeToString::numToString(rt::Value(n), 2); };
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
               .arg(rt::Value::numberToString(date->fullYear()), rt::Value::numberToString(date->month() + 1),
                    rt::Value::numberToString(date->date()), two(date->hours()), two(date->minutes()),
                    two(date->seconds())) +
           sign + zone;
}

rt::Ref<rt::Date> ServerDate::serverDateToDate2(const QString& text) {
    // Every field must be a number: a title such as "Re-Test: 1:2" is text, not a date.
    auto refuse = [&text]() -> rt::Ref<rt::Date> {
        rt::trace(QStringLiteral("Date format is not parsable : ") + text);
        return nullptr;
    };
    const QStringList halves = text.split(QLatin1Char('T'));
    if (halves.size() != 2) return refuse();
    const QStringList day = halves[0].split(QLatin1Char('-'));
    // The zone's own colon splits too: "09:07:03+03:30" gives 09, 07, 03+03 and 30, so the third
    // piece holds the seconds with the zone's hours.
    const QStringList time = halves[1].split(QLatin1Char(':'));
    if (day.size() != 3 || time.size() < 3 || time.size() > 4) return refuse();

    QString seconds = time[2];
    QString zoneHours;
    // The sign is the step from local time back to UTC: +03:30 subtracts 210 minutes, turning
    // 09:07:03 into 05:37:03. 0 means no zone was found.
    double zoneSign = 0;
    if (seconds.contains(QLatin1Char('+'))) {
        zoneHours = seconds.section(QLatin1Char('+'), 1);
        seconds = seconds.section(QLatin1Char('+'), 0, 0);
        zoneSign = -1;
    } else if (seconds.contains(QLatin1Char('-'))) {
        zoneHours = seconds.section(QLatin1Char('-'), 1);
        seconds = seconds.section(QLatin1Char('-'), 0, 0);
        zoneSign = 1;
    }
    rt::trace(QStringLiteral("splitedZoneAndSecond : ") + seconds + (zoneSign != 0 ? QStringLiteral(",") + zoneHours : QString()));
    double zoneMinutes = 0;
    if (zoneSign != 0) {
        // A zone of hours alone, such as +03, counts as +03:00.
        const QString zoneMinutesText = time.size() == 4 ? time[3] : QStringLiteral("0");
        if (!wholeNumber(zoneHours) || !wholeNumber(zoneMinutesText)) return refuse();
        zoneMinutes = zoneSign * TimeToString::stringToNumBased60(zoneHours + QLatin1Char(':') + zoneMinutesText);
    } else if (time.size() == 4) {
        // A fourth piece has a meaning only as zone minutes, so without a sign in the third the
        // text is refused.
        return refuse();
    }

    const QStringList fieldTexts = {day[0], day[1], day[2], time[0], time[1], seconds};
    double f[6];
    for (int i = 0; i < 6; ++i) {
        auto n = wholeNumber(fieldTexts[i]);
        if (!n || *n < 0) return refuse();
        f[i] = *n;
    }
    const double utc = rt::Date::UTC(f[0], f[1] - 1, f[2], f[3], f[4], f[5], 0);
    auto date = rt::Date::fromTime(utc + zoneMinutes * 60000.0);
    // Numbers too large for a date pass the field checks and are caught here.
    if (!date->isValid()) return refuse();
    return date;
}

QString ServerDate::dateToServerDate(const rt::Date* date) {
    if (!date) return QString();
    const int hours = int(date->hours());
    // Midnight and noon both show as 12 and differ only by the suffix: 0 gives 12 AM, 12 gives 12
    // PM, 13 gives 1 PM.
    const int clock = hours == 0 ? 12 : hours >= 13 ? hours - 12 : hours;
    auto n = [](double v) { return rt::Value::numberToString(v); };
    return QStringLiteral("%1/%2/%3 %4:%5:%6 %7")
        .arg(n(date->month() + 1), n(date->date()), n(date->fullYear()), n(clock), n(date->minutes()),
             n(date->seconds()), hours >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

rt::Ref<rt::Date> ServerDate::serverDateToDate(const QString& text) {
    if (text.isEmpty()) return rt::make<rt::Date>();
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList day = parts.value(0).split(QLatin1Char('/'));
    const QStringList time = parts.value(1).split(QLatin1Char(':'));
    if (parts.size() < 3 || day.size() < 3 || time.size() < 3) {
        rt::trace(QStringLiteral("Date format is not parsable : ") + text);
        return rt::make<rt::Date>(std::nan(""));
    }
    auto num = [](const QString& s) { return rt::Value::stringToNumber(s); };
    double hours = num(time[0]);
    // Undoes the 12-hour clock: 1 PM becomes 13, 12 PM stays 12 and 12 AM becomes 0. A suffix
    // other than exactly "PM" is read as morning.
    if (parts[2] == QLatin1String("PM")) {
        if (hours < 12) hours += 12;
    } else if (hours == 12) {
        hours = 0;
    }
    return rt::make<rt::Date>(num(day[2]), num(day[0]) - 1, num(day[1]), hours, num(time[1]), num(time[2]));
}

rt::Ref<rt::Date> ServerDate::copyDate(const rt::Date* date) {
    if (!date) return nullptr;
    // The same moment: copying the local fields one by one could land an hour off in the hour a
    // zone repeats when its clocks go back.
    return rt::Date::fromTime(date->time());
}
