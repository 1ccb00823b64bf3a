/*
 * Fetches a single letter row by its code and makes sure that readers find an object once a reply
 * is handled.
 */
#include "webService/webCallers/GetInboxModel.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"

GetInboxModel::GetInboxModel(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetInboxModel"), offlineDataIsOK, justLoadOffline) {}

void GetInboxModel::load(const QString& letterCode) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode)});
}

void GetInboxModel::manageData(const rt::Ref<rt::Array>& pureData) {
    auto letters = WebServiceParser::pars<InboxModel>(rt::Value(pureData));
    // The reply is a list even for one letter; only its first element is used, and the length
    // check guards at(0).
    data = letters->length() > 0 ? letters->at(0).ref<InboxModel>() : rt::Ref<InboxModel>();
    if (!data) data = rt::make<InboxModel>();
}
