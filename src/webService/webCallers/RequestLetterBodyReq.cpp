/*
 * Sends the letter code and keeps the reply's first element as the job id.
 */
#include "webService/webCallers/RequestLetterBodyReq.h"

#include "webService/myWebService.h"

RequestLetterBodyReq::RequestLetterBodyReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("RequestLetterBody"), offlineDataIsOK, justLoadOffline) {}

void RequestLetterBodyReq::load(const QString& letterCode) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode)});
}

void RequestLetterBodyReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // toStringOrNull keeps a missing id null, so callers can test for it.
    data = pureData->at(0).toStringOrNull();
}
