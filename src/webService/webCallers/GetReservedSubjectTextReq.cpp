/*
 * Asks for the subjects with the ticket and the position, without a search text, and parses the
 * records into a typed vector.
 */
#include "webService/webCallers/GetReservedSubjectTextReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/ReservedSubjectModel.h"

GetReservedSubjectTextReq::GetReservedSubjectTextReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetReservedSubjectText"), offlineDataIsOK, justLoadOffline) {}

void GetReservedSubjectTextReq::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetReservedSubjectTextReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // A new reply replaces the whole list; nothing is merged with the earlier one.
    data = WebServiceParser::parsVector<ReservedSubjectModel>(rt::Value(pureData));
}
