#include "webService/webCallers/GetSentInboxByFolderReq.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetSentInboxByFolderReq::GetSentInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetSentInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetSentInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folder),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value::null(),
                rt::Value::null()});
}

void GetSentInboxByFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    for (const rt::Value& letter : data->items()) letter.as<InboxModel>()->isLoadedFromSentBox = true;
}
