/*
 * Builds server addresses, joined ids and date texts, and keeps the page and stage rectangles
 * behind accessors. Addresses are put together at each call from the current IP, so a change of
 * server affects the next one built, not those already handed out. joinThese and splitThese mirror
 * each other: an escape changed in one must change in the other, or stored ids no longer come
 * apart correctly.
 */
#include "Constants.h"

#include "Tolvar/Shamsi.h"
#include "runtime/lang/Date.h"
#include "runtime/system/Log.h"

namespace {
// Optional, so that never set can be told from a rectangle that was set empty.
std::optional<rt::Rectangle> pages;
rt::Rectangle stageDelta;
}  // namespace

rt::Rectangle Constants::pagesSize() {
    if (!pages) {
        rt::trace(QStringLiteral("PageSize is not defined yet"));
        return rt::Rectangle(0, 0, 100, 100);
    }
    return *pages;
}

void Constants::setPagesSize(const rt::Rectangle& r) { pages = r; }

rt::Rectangle Constants::stageDeltaRect() { return stageDelta; }

void Constants::setStageDeltaRect(const rt::Rectangle& r) { stageDelta = r; }

QString Constants::serverRoot() {
    // Servers reached over TLS are typed with their scheme; such an address is kept as typed
    // rather than turned into "http://https://...".
    const QString ip = IP.isNull() ? QStringLiteral("") : IP;
    if (ip.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return ip + port;
    return http + ip + port;
}

QString Constants::createImage(const rt::Value& path) {
    if (path.isNullish()) return QString();
    const QString text = path.toString();
    if (text.isEmpty()) return QStringLiteral("");
    return serverRoot() + text;
}

QString Constants::joinThese(std::initializer_list<rt::Value> items) { return joinThese(rt::Args(items)); }

QString Constants::joinThese(const rt::Args& items) {
    QString out = QStringLiteral("");
    for (const rt::Value& item : items) {
        QString text = item.toString();
        // Slashes must be doubled first. The other way round, "a_b" would become "a/_b" and then
        // "a//_b", which splits into "a/" and "b".
        text.replace(skipChar, skipChar + skipChar);
        text.replace(splitChar, skipChar + splitChar);
        out += text + splitChar;
    }
    // Drops the separator after the last value; with no values there is nothing to drop.
    out.chop(1);
    return out;
}

QStringList Constants::splitThese(const QString& joined) {
    QStringList out;
    QString current = QStringLiteral("");
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar c = joined.at(i);
        // For example, "a/_b_c//d" gives "a_b" and "c/d".
        if (c == skipChar.at(0)) {
            // An escape at the very end has nothing to take; it is dropped.
            if (++i < joined.size()) current += joined.at(i);
        } else if (c == splitChar.at(0)) {
            out.append(current);
            current = QStringLiteral("");
        } else {
            current += c;
        }
    }
    // The last value has no separator to end it, so "a_" gives "a" and an empty value.
    out.append(current);
    return out;
}

QString Constants::dateToShamsiString(const rt::Date& date, bool withTime, bool withSeconds) {
    // The month is raised by one because Date counts months from 0.
    const auto ymd = Shamsi::MiladiToShamsi(int(date.fullYear()), int(date.month()) + 1, int(date.date()));
    QString out = QStringLiteral("%1/%2/%3").arg(ymd[0]).arg(ymd[1]).arg(ymd[2]);
    if (withTime) {
        out += QStringLiteral("    %1:%2").arg(int(date.hours())).arg(int(date.minutes()));
        // Seconds appear only along with the time; withSeconds alone changes nothing.
        if (withSeconds) out += QStringLiteral(":%1").arg(int(date.seconds()));
    }
    return out;
}
