/*
 * Sends ticket, position id, letter code and flag in that order; no reply data is kept, so success
 * shows only as the base's COMPLETE event.
 */
#include "webService/webCallers/SetLetterReferFlag.h"

#include "webService/myWebService.h"

SetLetterReferFlag::SetLetterReferFlag()
    : WebServiceCaller(QStringLiteral("SetLetterReferFlag"), false, false) {}

void SetLetterReferFlag::load(const QString& letterCode, bool flagged) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(flagged)});
}
