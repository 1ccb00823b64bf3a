/*
 * Searches case folders by text and keeps the matches as LetterFolderModel records.
 */
#include "webService/webCallers/GetLetterFolderReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterFolderModel.h"

// The ten-minute limit is set at construction: for a caller made at 9:00 it stays 8:50, even if
// load runs at 9:30.
GetLetterFolderReq::GetLetterFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterFolder"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)) {}

void GetLetterFolderReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetLetterFolderReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<LetterFolderModel>(rt::Value(pureData));
}
