/*
 * Sends the letter code with the ticket and position id of the moment load() is called.
 */
#include "webService/webCallers/SetReadFlagReq.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"

SetReadFlagReq::SetReadFlagReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SetReadFlag"), offlineDataIsOK, justLoadOffline) {}

void SetReadFlagReq::load(const QString& letterCode) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode)});
}

// The reply is only traced, so a page learns the outcome from COMPLETE or the failure events.
void SetReadFlagReq::manageData(const rt::Ref<rt::Array>& pureData) {
    rt::trace(QStringLiteral("SetReadFlag pureData : ") + rt::Value(pureData).toString());
}
