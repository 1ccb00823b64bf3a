/*
 * Sends the ticket and user name as they stand when load() is called, and keeps the reply's first
 * item as a boolean.
 */
#include "webService/webCallers/SignOutReq.h"

#include "webService/myWebService.h"

SignOutReq::SignOutReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SignOut"), offlineDataIsOK, justLoadOffline) {}

void SignOutReq::load() { loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::username())}); }

void SignOutReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = pureData->at(0).toBoolean();
}
