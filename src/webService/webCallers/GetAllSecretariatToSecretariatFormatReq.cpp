/*
 * Looks up secretariat formats by a search text and parses them into data, with a time limit fixed
 * when the caller is constructed.
 */
#include "webService/webCallers/GetAllSecretariatToSecretariatFormatReq.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/SecretariatToSecretariatFormatModel.h"

// The limit is now minus 10 * 60000 = 600000 milliseconds. A caller built at 12:00 carries 11:50,
// and still does if load runs at 12:05.
GetAllSecretariatToSecretariatFormatReq::GetAllSecretariatToSecretariatFormatReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetAllSecretariatToSecretariatFormat"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 10 * 60000.0)) {}

void GetAllSecretariatToSecretariatFormatReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetAllSecretariatToSecretariatFormatReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<SecretariatToSecretariatFormatModel>(rt::Value(pureData));
}
