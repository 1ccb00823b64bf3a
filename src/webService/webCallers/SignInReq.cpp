/*
 * Sends the credentials and turns the reply into a SignIn record, registering both password and
 * ticket as log secrets on the way.
 */
#include "webService/webCallers/SignInReq.h"

#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"

SignInReq::SignInReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SignIn"), offlineDataIsOK, justLoadOffline) {}

void SignInReq::load(const QString& user, const QString& password) {
    rt::Log::addSecret(password);
    auto credentials = rt::Object::create();
    credentials->set(QStringLiteral("Password"), rt::Value(password));
    credentials->set(QStringLiteral("Username"), rt::Value(user));
    loadParams({rt::Value(myWebService::applicationGuid()), rt::Value(credentials)});
}

void SignInReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Cleared first, so a reply without a record leaves null rather than an earlier ticket;
    // COMPLETE still follows, and listeners must test data.
    data = nullptr;
    auto parsed = WebServiceParser::pars<SignIn>(rt::Value(pureData));
    if (parsed->length() > 0) data = parsed->at(0).ref<SignIn>();
    if (data) rt::Log::addSecret(data->Ticket);
    else rt::trace(QStringLiteral("Login faild"));
}
