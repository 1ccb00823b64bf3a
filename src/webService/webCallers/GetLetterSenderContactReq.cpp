/*
 * Searches the contacts offered as a letter's sender and keeps them as LetterPersonModel records.
 */
#include "webService/webCallers/GetLetterSenderContactReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterPersonModel.h"

// The limit of 600000 ms before now is taken once, so later loads of the same caller share it.
GetLetterSenderContactReq::GetLetterSenderContactReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterSenderContact"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)) {}

void GetLetterSenderContactReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetLetterSenderContactReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Each handled reply replaces the whole vector, so data holds the matches of one search only.
    data = WebServiceParser::parsVector<LetterPersonModel>(rt::Value(pureData));
}
