/*
 * Fetches the attachments of the letter with the given code as LetterAttachmentModel records.
 */
#include "webService/webCallers/GetLetterAttach.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterAttachmentModel.h"

GetLetterAttach::GetLetterAttach(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterAttach"), offlineDataIsOK, justLoadOffline) {}

// letterCode is not kept, and the previous letter's attachments stay in data until a new reply is
// handled.
void GetLetterAttach::load(const QString& letterCode) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode)});
}

void GetLetterAttach::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<LetterAttachmentModel>(rt::Value(pureData));
}
