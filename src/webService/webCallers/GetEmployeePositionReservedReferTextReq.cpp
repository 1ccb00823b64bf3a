/*
 * Fetches the stock referral texts of the current position as ReservedReferTextModel records.
 */
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/ReservedReferTextModel.h"

GetEmployeePositionReservedReferTextReq::GetEmployeePositionReservedReferTextReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionReservedReferText"), offlineDataIsOK, justLoadOffline) {}

void GetEmployeePositionReservedReferTextReq::load() {
    // Ticket and position id are read at each load, not in the constructor, so a reused caller
    // sends the values current at that time.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetEmployeePositionReservedReferTextReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<ReservedReferTextModel>(rt::Value(pureData));
}
