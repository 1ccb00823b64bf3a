/*
 * Fetches one page of reminders and splits the reply into the page's records and the total count.
 */
#include "webService/webCallers/GetEmployeePositionReminder.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/NotifyModel.h"

GetEmployeePositionReminder::GetEmployeePositionReminder(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionReminder"), offlineDataIsOK, justLoadOffline) {}

// As a parameter name, final is legal C++: the word is special only in class heads and after
// virtual method declarators. Page numbers are signed and go out unchecked.
void GetEmployeePositionReminder::load(int pageIndex, int pageSize, bool final) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value(final)});
}

void GetEmployeePositionReminder::manageData(const rt::Ref<rt::Array>& pureData) {
    // pageRecords is handed itemCount to fill, and nothing else here sets it after its initial 0.
    data = WebServiceParser::parsVector<NotifyModel>(pageRecords(pureData, itemCount));
}
