/*
 * Fetches one settings record without any session arguments, so it needs no sign-in values.
 */
#include "webService/webCallers/GetClientConfigurationReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"

GetClientConfigurationReq::GetClientConfigurationReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetClientConfiguration"), offlineDataIsOK, justLoadOffline) {}

void GetClientConfigurationReq::load() { loadParams({}); }

void GetClientConfigurationReq::manageData(const rt::Ref<rt::Array>& pureData) {
    auto parsed = WebServiceParser::pars<ClientConfigurationModel>(rt::Value(pureData));
    // The parser yields a list, of which the first entry is used. An empty list clears data,
    // dropping settings from an earlier reply.
    data = parsed->length() > 0 ? parsed->at(0).ref<ClientConfigurationModel>() : nullptr;
}
