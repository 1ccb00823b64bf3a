#include "webService/webCallers/GetInboxByReferTypeReq.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetInboxByReferTypeReq::GetInboxByReferTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetInboxByReferType"), offlineDataIsOK, justLoadOffline) {}

void GetInboxByReferTypeReq::load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(referType),
                rt::Value(pageIndex),
                rt::Value(pageSize)});
}

void GetInboxByReferTypeReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
}
