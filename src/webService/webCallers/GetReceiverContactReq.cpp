/*
 * Sends a search for people under the operation name given by the subclass and replaces the list
 * with the parsed reply.
 */
#include "webService/webCallers/GetReceiverContactReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterPersonModel.h"

// The time limit is worked out once, here: 10 * 60000 = 600000 milliseconds before construction.
// It does not move while the caller lives.
GetReceiverContactReq::GetReceiverContactReq(const QString& operationName, bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(operationName, offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)),
      data(rt::make<rt::Vector>(LetterPersonModel::staticClassName())) {}

void GetReceiverContactReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetReceiverContactReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<LetterPersonModel>(rt::Value(pureData));
}
