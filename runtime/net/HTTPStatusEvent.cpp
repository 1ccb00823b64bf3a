/*
 * Copies an HTTP status event and describes it as text, which leaves the headers out.
 */
#include "runtime/net/HTTPStatusEvent.h"

namespace rt {

Ref<Event> HTTPStatusEvent::clone() const {
    auto e = make<HTTPStatusEvent>(type(), bubbles(), cancelable(), status);
    // The constructor takes only the status, so these are copied afterwards.
    e->responseURL = responseURL;
    e->responseHeaders = responseHeaders;
    return e;
}

QString HTTPStatusEvent::toString() const {
    return formatToString(shortClassName(), {QStringLiteral("status=%1").arg(status),
                                             QStringLiteral("responseURL=\"%1\"").arg(responseURL)});
}

}  // namespace rt
