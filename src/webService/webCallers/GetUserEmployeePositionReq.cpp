/*
 * Looks up positions by the ticket and the user name.
 */
#include "webService/webCallers/GetUserEmployeePositionReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionModel.h"

GetUserEmployeePositionReq::GetUserEmployeePositionReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetUserEmployeePosition"), offlineDataIsOK, justLoadOffline) {}

void GetUserEmployeePositionReq::load() {
    // The user name takes the place that the position id has in most sibling requests, since the
    // positions are what is being asked for.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::username())});
}

void GetUserEmployeePositionReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<EmployeePositionModel>(rt::Value(pureData));
}
