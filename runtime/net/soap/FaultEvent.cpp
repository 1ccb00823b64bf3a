/*
 * Writes a fault event as text; a missing fault shows as null and a missing token as an empty
 * messageId.
 */
#include "runtime/net/soap/FaultEvent.h"

namespace rt {

QString FaultEvent::toString() const {
    return formatToString(shortClassName(), {QStringLiteral("fault=%1").arg(fault ? fault->toString() : QStringLiteral("null")),
                                             QStringLiteral("messageId=\"%1\"").arg(messageId())});
}

}  // namespace rt
