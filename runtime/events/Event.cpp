/*
 * Builds the bracketed text of an event: the shared fields first, then whatever extra fields a
 * subclass passes in, each after a space.
 */
#include "runtime/events/Event.h"

namespace rt {

QString Event::formatToString(const QString& name, const QStringList& extra) const {
    QString s = QStringLiteral("[%1 type=\"%2\" bubbles=%3 cancelable=%4 eventPhase=%5")
                    .arg(name, type_, bubbles_ ? QStringLiteral("true") : QStringLiteral("false"),
                         cancelable_ ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(int(phase_));
    for (const QString& e : extra) s += QLatin1Char(' ') + e;
    return s + QLatin1Char(']');
}

// With no extras, only the shared fields appear.
QString Event::toString() const { return formatToString(shortClassName()); }

}  // namespace rt
