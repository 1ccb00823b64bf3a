/*
 * Builds the event's printed form, with the message quoted and the error number bare.
 */
#include "runtime/events/IOErrorEvent.h"

namespace rt {

QString IOErrorEvent::toString() const {
    return formatToString(shortClassName(), {QStringLiteral("text=\"%1\"").arg(text),
                                             QStringLiteral("errorID=%1").arg(errorID)});
}

}  // namespace rt
