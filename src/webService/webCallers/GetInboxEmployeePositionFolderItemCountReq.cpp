/*
 * Fetches the letter counts of one box's folders as FolderCount records.
 */
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/FolderCount.h"

GetInboxEmployeePositionFolderItemCountReq::GetInboxEmployeePositionFolderItemCountReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetInboxEmployeePositionFolderItemCount"), offlineDataIsOK, justLoadOffline) {}

void GetInboxEmployeePositionFolderItemCountReq::load(const QString& folderKind) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folderKind)});
}

void GetInboxEmployeePositionFolderItemCountReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Readers may count on the whole box being the first record, so the reply's order must survive
    // here: sorting or filtering the vector would break that.
    data = WebServiceParser::parsVector<FolderCount>(rt::Value(pureData));
}
