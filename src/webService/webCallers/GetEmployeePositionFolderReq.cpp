/*
 * Fetches the folders of the box that folderKind names and keeps them as Folder records.
 */
#include "webService/webCallers/GetEmployeePositionFolderReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/Folder.h"

GetEmployeePositionFolderReq::GetEmployeePositionFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionFolder"), offlineDataIsOK, justLoadOffline) {}

// folderKind is not kept in the object: after loads for two boxes, the caller itself has to know
// which one data belongs to.
void GetEmployeePositionFolderReq::load(const QString& folderKind) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folderKind)});
}

void GetEmployeePositionFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<Folder>(rt::Value(pureData));
}
