/*
 * Turns Solar Hijri dates into text and converts them to and from local dates, leaving the
 * calendar arithmetic to DateShamsi and Shamsi. The month field counts from 0 and the texts from
 * 1, so every formatter adds 1.
 */
#include "diagrams/calender/MyShamsi.h"

#include "Tolvar/Shamsi.h"
#include "Tolvar/TimeToString.h"
#include "Tolvar/UnicodeStatic.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"

namespace {
QString n(double d) { return rt::Value::numberToString(d); }
}  // namespace

QString MyShamsi::showStringFormat(bool showTime, bool showSeconds) const {
    QString text = n(fullYear) + u'/' + n(month + 1) + u'/' + n(date);
    if (showTime) {
        text += QStringLiteral("    ") + n(hours) + u':' + n(minutes);
        if (showSeconds) text += u':' + n(seconds);
    }
    return text;
}

QString MyShamsi::toString() const {
    return n(fullYear) + u'/' + n(month + 1) + u'/' + n(date) + QStringLiteral("   ") + n(hours) + u':' + n(minutes)
           + u':' + n(seconds);
}

QString MyShamsi::shownText(bool withTime) const {
    // Padding comes first, on plain digits; the finished text is then converted to Persian digits
    // in one go.
    const QString day = n(fullYear) + u'/' + TimeToString::numToString(month + 1) + u'/' + TimeToString::numToString(date);
    QString text = UnicodeStatic::arabicNumber(day);
    if (withTime) text += QStringLiteral("  ") + clockText(hours, minutes);
    return text;
}

QString MyShamsi::clockText(double hours, double minutes) {
    return UnicodeStatic::arabicNumber(TimeToString::numToString(hours) + u':' + TimeToString::numToString(minutes));
}

rt::Ref<MyShamsi> MyShamsi::miladiToShamsi(const rt::Date& date) {
    const rt::Ref<DateShamsi> s = DateShamsi::miladiToShamsi(date);
    return rt::make<MyShamsi>(s->fullYear, s->month, s->date, s->hours, s->minutes, s->seconds, s->milliseconds);
}

rt::Ref<rt::Date> MyShamsi::shamsiToMiladi(const rt::Value& value) {
    // A Date is reread field by field: one holding year 1402, month 0, day 1 means 1 Farvardin
    // 1402.
    if (const auto* d = value.as<rt::Date>())
        return DateShamsi::shamsiToMiladi(rt::Value(rt::make<DateShamsi>(d->fullYear(), d->month(), d->date(), d->hours(),
                                                                          d->minutes(), d->seconds(), d->milliseconds())));
    return DateShamsi::shamsiToMiladi(value);
}

int MyShamsi::monthLength(int fullYear, int month) {
    // Months 0 to 5 and 6 to 10 have fixed lengths. The range is not checked: a month above 11 is
    // treated as Esfand.
    if (month < 6) return 31;
    if (month < 11) return 30;
    // Esfand has 30 days when 1 Farvardin of the next year comes 30 days after 1 Esfand.
    const auto next = Shamsi::ShamsiToMiladi(fullYear + 1, 1, 1);
    // Months count from 1 here. In a 29-day Esfand day 30 runs over onto 1 Farvardin, so both
    // calls give the same day.
    const auto esfand30 = Shamsi::ShamsiToMiladi(fullYear, 12, 30);
    return next == esfand30 ? 29 : 30;
}

RT_REGISTER_CLASS(MyShamsi, "diagrams.calender.MyShamsi", "DateManager::DateShamsi")
