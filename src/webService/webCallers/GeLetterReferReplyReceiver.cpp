/*
 * Asks for a letter's reply receivers and turns the answer into typed models: load sends the
 * request, manageData fills data.
 */
#include "webService/webCallers/GeLetterReferReplyReceiver.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterReceiverModel.h"

GeLetterReferReplyReceiver::GeLetterReferReplyReceiver(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GeLetterReferReplyReceiver"), offlineDataIsOK, justLoadOffline) {}

void GeLetterReferReplyReceiver::load(const QString& letterCode, bool replyToAll) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(replyToAll)});
}

void GeLetterReferReplyReceiver::manageData(const rt::Ref<rt::Array>& pureData) {
    // Assigns rather than appends, so after a second load data holds the latest reply's receivers,
    // not both lists.
    data = WebServiceParser::parsVector<LetterReceiverModel>(rt::Value(pureData));
}
