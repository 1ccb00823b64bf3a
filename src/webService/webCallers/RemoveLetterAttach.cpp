/*
 * Sends the letter code and the attachment id, in that order, after the ticket and the position.
 */
#include "webService/webCallers/RemoveLetterAttach.h"

#include "webService/myWebService.h"

// Both offline flags are fixed at false.
RemoveLetterAttach::RemoveLetterAttach()
    : WebServiceCaller(QStringLiteral("RemoveLetterAttach"), false, false) {}

void RemoveLetterAttach::load(const QString& letterCode, int attachmentId) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(attachmentId)});
}
