/*
 * Sorts a failed request by the error its caller holds: a hint text wins, then the not-done code
 * gets a translated sentence, and what is left gives an empty string, which show turns into the
 * no-connection hint.
 */
#include "ServerRefusal.h"

#include "Hints.h"
#include "Lang.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/WebServiceCaller.h"

QString ServerRefusal::textOf(const WebServiceCaller& caller) {
    const auto& error = caller.connectinError;
    if (!error) return QString();
    if (!error->problemHint.isEmpty()) return error->problemHint;
    if (error->connectionProblemCode == WebEvent::error_not_done) return Lang::t(QStringLiteral("server_activity_problem"));
    return QString();
}

bool ServerRefusal::connectionLost(const WebServiceCaller& caller) {
    const auto& error = caller.connectinError;
    // No error object counts as lost too, but a connection-problem code that came with a hint does
    // not.
    return !error || (error->connectionProblemCode == WebEvent::error_connection_problem && error->problemHint.isEmpty());
}

void ServerRefusal::show(const WebServiceCaller& caller) {
    const QString refusal = textOf(caller);
    if (refusal.isEmpty()) Hints::noInternet();
    else Hints::show(refusal, true, -1);
}
