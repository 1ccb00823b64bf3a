#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"

#include "runtime/core/Error.h"
#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetPersonalArchiveInboxByFolderReq::GetPersonalArchiveInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetPersonalArchiveInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetPersonalArchiveInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folder),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value::null(),
                rt::Value::null()});
}

void GetPersonalArchiveInboxByFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    rt::trace(QStringLiteral("GetPersonalArchiveInboxByFolder mail are : ") + QString::number(data->length()));
}
