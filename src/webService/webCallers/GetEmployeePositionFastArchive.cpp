/*
 * Requests the archive commands for one relation kind and turns the reply into FastCommandModel
 * records, which replace those of the reply before.
 */
#include "webService/webCallers/GetEmployeePositionFastArchive.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/FastCommandModel.h"

// The age limit is 5 * 60000 = 300000 ms before now, worked out once: a caller made at 12:00
// passes 11:55, however late load runs.
GetEmployeePositionFastArchive::GetEmployeePositionFastArchive(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionFastArchive"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 5 * 60000.0)) {}

// relationKind goes out as given, without a check against the LetterRelationTypeKinds constants.
void GetEmployeePositionFastArchive::load(const QString& relationKind, bool first, bool second) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(relationKind),
                rt::Value(first),
                rt::Value(second)});
}

void GetEmployeePositionFastArchive::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<FastCommandModel>(rt::Value(pureData));
}
