/*
 * Requests the referral commands of the current position and keeps them as FastCommandModel
 * records, the same type the archive commands use.
 */
#include "webService/webCallers/GetEmployeePositionFastRefers.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/FastCommandModel.h"

// The limit is fixed when the caller is made, so create a new caller rather than reuse an old one
// to move the five-minute window.
GetEmployeePositionFastRefers::GetEmployeePositionFastRefers(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionFastRefers"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 5 * 60000.0)) {}

void GetEmployeePositionFastRefers::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetEmployeePositionFastRefers::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<FastCommandModel>(rt::Value(pureData));
}
