/*
 * Searches for reminder receivers by text and parses the reply's records as NotifyReceiverModel
 * objects.
 */
#include "webService/webCallers/ReminderEmployeePosition.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/NotifyReceiverModel.h"

ReminderEmployeePosition::ReminderEmployeePosition(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("ReminderEmployeePosition"), offlineDataIsOK, justLoadOffline) {}

// The search text is an rt::Value and is passed on without conversion to text, so a null stays
// null in the request.
void ReminderEmployeePosition::load(const rt::Value& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void ReminderEmployeePosition::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<NotifyReceiverModel>(rt::Value(pureData));
}
