/*
 * Turns dates, clock times and durations into text, and reads colon-separated times back into a
 * number. Both date overloads pass their fields to one shared formatter, and numToString does the
 * zero-filling for clock parts.
 */
#include "Tolvar/TimeToString.h"

#include <QStringList>
#include <cmath>

#include "Tolvar/DateManager/DateShamsi.h"
#include "runtime/core/Value.h"
#include "runtime/lang/Date.h"

namespace {

// Months count from zero, so month 2 is written as 3.
QString dateText(double year, double month, double day, double hours, double minutes, double seconds,
                 bool withTime, bool withSeconds) {
    auto n = [](double d) { return rt::Value::numberToString(d); };
    QString s = n(year) + u'/' + n(month + 1) + u'/' + n(day);
    if (withTime) {
        s += u' ' + TimeToString::numToString(hours) + u':' + TimeToString::numToString(minutes);
        if (withSeconds) s += u':' + TimeToString::numToString(seconds);
    }
    return s;
}

}  // namespace

QString TimeToString::dateToString(const rt::Date& d, bool withTime, bool withSeconds) {
    return dateText(d.fullYear(), d.month(), d.date(), d.hours(), d.minutes(), d.seconds(), withTime, withSeconds);
}

QString TimeToString::dateToString(const DateShamsi& d, bool withTime, bool withSeconds) {
    return dateText(d.fullYear, d.month, d.date, d.hours, d.minutes, d.seconds, withTime, withSeconds);
}

QString TimeToString::numToString(const rt::Value& value, uint32_t length) {
    QString s = value.toString();
    // Text already long enough stays uncut; the test also keeps the unsigned subtraction from
    // wrapping. A minus sign counts as a character, so -5 stays "-5".
    if (uint32_t(s.size()) < length) s.prepend(QString(qsizetype(length - uint32_t(s.size())), QChar(u'0')));
    return s;
}

uint32_t TimeToString::stringToNumBased60(const QString& text) {
    uint32_t value = 0;
    // For "1:02:03" the value goes 1, 62, 3723. Large results wrap at 32 bits.
    for (const QString& piece : text.split(QChar(u':')))
        value = value * 60u + rt::Value::toUint32(rt::Value::stringToNumber(piece));
    return value;
}

QString TimeToString::miliSecontToString(double milliseconds) {
    const uint32_t s = rt::Value::toUint32(std::floor(milliseconds / 1000));
    const uint32_t rest = rt::Value::toUint32(milliseconds - 1000.0 * s);
    return QString::number(s) + QChar(u':') + QString::number(rest);
}

QString TimeToString::timeInString(double seconds) {
    // Rounding comes before the split so that it carries over: 59.2 becomes 60 and gives "01:00",
    // not "00:60".
    const double t = std::ceil(seconds);
    const double minutes = std::floor(t / 60);
    const double ss = std::fmod(t, 60);
    const double h = std::floor(minutes / 60);
    const double mm = std::fmod(minutes, 60);
    const QString tail = numToString(mm) + QChar(u':') + numToString(ss);
    // Hours do not roll over into days: 90000 seconds give "25:00:00".
    return h > 0 ? numToString(h) + QChar(u':') + tail : tail;
}
