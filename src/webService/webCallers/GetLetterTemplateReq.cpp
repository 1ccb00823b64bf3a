/*
 * Asks for templates by search text, sent after the ticket and the position, and parses the
 * reply's records into the typed vector.
 */
#include "webService/webCallers/GetLetterTemplateReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterTemplateModel.h"

GetLetterTemplateReq::GetLetterTemplateReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterTemplate"), offlineDataIsOK, justLoadOffline) {}

void GetLetterTemplateReq::load(const QString& searchText) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(searchText)});
}

void GetLetterTemplateReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // The list is replaced, not extended, so a second search drops the results of the first.
    data = WebServiceParser::parsVector<LetterTemplateModel>(rt::Value(pureData));
}
