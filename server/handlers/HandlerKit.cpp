/*
 * Reads typed parameters out of a call, raises the faults handlers answer with, and converts ids
 * and times to and from the texts sent to clients. The typed readers share one lookup in which a
 * missing parameter and a nil one look the same, and a value of another kind yields the fallback
 * instead of an error. Nothing here keeps state between calls. Times arrive as epoch milliseconds
 * and pass through the server's local zone before they are formatted.
 */
#include "HandlerKit.h"

#include <QDateTime>

namespace office {

namespace {

// Returns a reference into the call's parameters, or to a shared nil, so it must not be held past
// a change to `call.params`.
const WireValue& param(const Call& call, const char* name) {
    static const WireValue nil;
    auto it = call.params.constFind(QLatin1String(name));
    return it == call.params.cend() ? nil : it.value();
}

// Gregorian to Solar Hijri (the arithmetic calendar, exact for 1800-2200).
void toSolar(int gy, int gm, int gd, int* jy, int* jm, int* jd) {
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // After February the year counts one further, so that this year's own leap day is included in
    // the divisions below. 2024-03-05 gives gy2 = 2025 and days = 1094982, which ends as
    // 1402/12/15.
    const int gy2 = gm > 2 ? gy + 1 : gy;
    long days = 355666L + 365L * gy + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 + gd + before[gm - 1];
    int y = -1595 + 33 * int(days / 12053);
    days %= 12053;
    y += 4 * int(days / 1461);
    days %= 1461;
    // The first year of a four-year group has 366 days, so index 365 is still its last day (month
    // 12, day 30). The later years have 365 days each, hence the shift by one.
    if (days > 365) {
        y += int((days - 1) / 365);
        days = (days - 1) % 365;
    }
    *jy = y;
    // Six months of 31 days make 186; the months after that have 30. Day index 350 gives 164 past
    // the split: month 7 + 5 = 12, day 14 + 1 = 15.
    if (days < 186) {
        *jm = 1 + int(days / 31);
        *jd = 1 + int(days % 31);
    } else {
        *jm = 7 + int((days - 186) / 30);
        *jd = 1 + int((days - 186) % 30);
    }
}

}  // namespace

QString HandlerKit::text(const Call& call, const char* name) {
    const WireValue& v = param(call, name);
    return v.kind() == WireValue::Kind::Text ? v.asText() : QString();
}

qint64 HandlerKit::integer(const Call& call, const char* name, qint64 fallback) {
    const WireValue& v = param(call, name);
    return v.kind() == WireValue::Kind::Int ? v.asInt() : fallback;
}

bool HandlerKit::isNil(const Call& call, const char* name) { return param(call, name).isNil(); }

bool HandlerKit::flag(const Call& call, const char* name, bool fallback) {
    const WireValue& v = param(call, name);
    return v.kind() == WireValue::Kind::Bool ? v.asBool() : fallback;
}

// Items that are not text are dropped, but blank ones stay as empty strings, so callers still have
// to validate each entry.
QStringList HandlerKit::texts(const Call& call, const char* name) {
    QStringList out;
    for (const WireValue& item : param(call, name).items())
        if (item.kind() == WireValue::Kind::Text) out.append(item.asText().trimmed());
    return out;
}

PageRequest HandlerKit::page(const Call& call) {
    PageRequest p{integer(call, "pageIndex"), integer(call, "pageSize")};
    if (p.index < 0) badArgument(QStringLiteral("pageIndex"));
    if (p.size < 0) badArgument(QStringLiteral("pageSize"));
    return p;
}

QString HandlerKit::containing(const QString& text) {
    QString t = text;
    // The backslash has to be doubled first, or the ones added for % and _ would be escaped again.
    // "5%_a" becomes "%5\%\_a%".
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("\\%")).replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

void HandlerKit::badArgument(const QString& parameter) {
    throw SoapFault{QStringLiteral("s:Client"), QStringLiteral("Bad argument: ") + parameter,
                    QString::fromUtf16(u"اطلاعات ارسالی نادرست است."), {}};
}

void HandlerKit::notFound(const QString& what) {
    throw SoapFault{QStringLiteral("s:Client"), QStringLiteral("Not found: ") + what,
                    QString::fromUtf16(u"مورد درخواستی پیدا نشد."), {}};
}

void HandlerKit::notAllowed() {
    throw SoapFault{QStringLiteral("s:Client"), QStringLiteral("Not allowed"),
                    QString::fromUtf16(u"اجازه انجام این کار را ندارید."), {}};
}

qint64 HandlerKit::defaultReferType(const QString& copyType) { return copyType == QLatin1String("Original") ? 1 : 2; }

QString HandlerKit::letterCode(qint64 referralId) { return QStringLiteral("LR-%1").arg(referralId); }

// Zero means "no referral" and is never a valid id: "LR-12" gives 12, while "LR-0", "LR--3",
// "LR-x" and a number too large for 64 bits give 0.
qint64 HandlerKit::referralOf(const QString& code) {
    if (!code.startsWith(QLatin1String("LR-"))) return 0;
    bool ok = false;
    const qint64 id = code.mid(3).toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QString HandlerKit::contactCode(qint64 positionId) { return QStringLiteral("P-%1").arg(positionId); }

qint64 HandlerKit::positionOfContact(const QString& code) {
    if (!code.startsWith(QLatin1String("P-"))) return 0;
    bool ok = false;
    const qint64 id = code.mid(2).toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QDateTime HandlerKit::local(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime); }

QString HandlerKit::solarDate(qint64 ms) {
    const QDate d = local(ms).date();
    int y, m, day;
    toSolar(d.year(), d.month(), d.day(), &y, &m, &day);
    return QStringLiteral("%1/%2/%3").arg(y).arg(m, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QString HandlerKit::solarDateTime(qint64 ms) {
    return solarDate(ms) + QLatin1Char(' ') + local(ms).time().toString(QStringLiteral("HH:mm"));
}

QString HandlerKit::isoLocal(qint64 ms) { return local(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

}  // namespace office
