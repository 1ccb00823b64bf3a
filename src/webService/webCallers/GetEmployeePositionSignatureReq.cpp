/*
 * Searches the position's signatures on the service and keeps the matches as
 * EmployeePositionSignatureModel records.
 */
#include "webService/webCallers/GetEmployeePositionSignatureReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionSignatureModel.h"

// 10 * 60000 = 600000 ms, so a caller made at 12:00 passes 11:50 as its limit and keeps it for
// later loads.
GetEmployeePositionSignatureReq::GetEmployeePositionSignatureReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionSignature"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)) {}

void GetEmployeePositionSignatureReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetEmployeePositionSignatureReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // A new search replaces the earlier matches; nothing is merged.
    data = WebServiceParser::parsVector<EmployeePositionSignatureModel>(rt::Value(pureData));
}
