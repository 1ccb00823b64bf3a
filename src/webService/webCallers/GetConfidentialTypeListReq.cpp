/*
 * Fetches the confidentiality grades for the position and parses them into data, under a time
 * limit set at construction.
 */
#include "webService/webCallers/GetConfidentialTypeListReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/GetConfidentialTypeList.h"

// Computed once here, so reusing one caller keeps the old limit, while a new caller gets a fresh
// one.
GetConfidentialTypeListReq::GetConfidentialTypeListReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetConfidentialTypeList"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)) {}

void GetConfidentialTypeListReq::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetConfidentialTypeListReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<GetConfidentialTypeList>(rt::Value(pureData));
}
