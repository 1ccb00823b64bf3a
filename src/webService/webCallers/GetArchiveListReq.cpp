/*
 * Requests the archives, parses them into data and logs how many came back.
 */
#include "webService/webCallers/GetArchiveListReq.h"

#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/ArchiveModel.h"

GetArchiveListReq::GetArchiveListReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetArchiveList"), offlineDataIsOK, justLoadOffline) {}

void GetArchiveListReq::load(bool flag) {
    // The flag goes to the server unchanged; nothing is filtered on this side.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(flag)});
}

void GetArchiveListReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<ArchiveModel>(rt::Value(pureData));
    // Must stay after the assignment, since it counts the new vector: three archives log "Folders
    // : 3".
    rt::trace(QStringLiteral("Folders : ") + QString::number(data->length()));
}
