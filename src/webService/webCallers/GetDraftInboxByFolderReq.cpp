#include "webService/webCallers/GetDraftInboxByFolderReq.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetDraftInboxByFolderReq::GetDraftInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetDraftInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetDraftInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folder),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value::null(),
                rt::Value::null()});
}

void GetDraftInboxByFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
}
