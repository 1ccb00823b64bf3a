#include "webService/webCallers/GetSentInboxByReferTypeReq.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

GetSentInboxByReferTypeReq::GetSentInboxByReferTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetSentInboxByReferType"), offlineDataIsOK, justLoadOffline) {}

void GetSentInboxByReferTypeReq::load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(referType),
                rt::Value(pageIndex),
                rt::Value(pageSize)});
}

void GetSentInboxByReferTypeReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    for (const rt::Value& letter : data->items()) letter.as<InboxModel>()->isLoadedFromSentBox = true;
}
