/*
 * Fetches the referral send types for the current position as GetLetterReferSendType records.
 */
#include "webService/webCallers/GetLetterReferSendTypeReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/GetLetterReferSendType.h"

// No age limit is passed here, unlike in the callers that keep replies for five or ten minutes, so
// the base class's own rule holds.
GetLetterReferSendTypeReq::GetLetterReferSendTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterReferSendType"), offlineDataIsOK, justLoadOffline) {}

void GetLetterReferSendTypeReq::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetLetterReferSendTypeReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<GetLetterReferSendType>(rt::Value(pureData));
}
