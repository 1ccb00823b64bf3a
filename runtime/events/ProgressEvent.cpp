/*
 * Prints both byte counts without decimals or exponent, so 3000000000 stays fully written out.
 */
#include "runtime/events/ProgressEvent.h"

namespace rt {

QString ProgressEvent::toString() const {
    return formatToString(shortClassName(), {QStringLiteral("bytesLoaded=%1").arg(bytesLoaded, 0, 'f', 0),
                                             QStringLiteral("bytesTotal=%1").arg(bytesTotal, 0, 'f', 0)});
}

}  // namespace rt
