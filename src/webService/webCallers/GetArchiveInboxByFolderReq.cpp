#include "webService/webCallers/GetArchiveInboxByFolderReq.h"

#include "runtime/core/Error.h"
#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetArchiveInboxByFolderReq::GetArchiveInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetArchiveInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetArchiveInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folder),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value::null(),
                rt::Value::null()});
}

void GetArchiveInboxByFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    rt::trace(QStringLiteral("GetArchiveInboxByFolder mails are : ") + QString::number(data->length()));
}
