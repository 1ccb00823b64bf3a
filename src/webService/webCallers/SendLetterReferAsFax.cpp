/*
 * Sends the letter code, the attachment flag and the fax numbers after the ticket and the
 * position.
 */
#include "webService/webCallers/SendLetterReferAsFax.h"

#include "webService/myWebService.h"

SendLetterReferAsFax::SendLetterReferAsFax()
    : WebServiceCaller(QStringLiteral("SendLetterReferAsFax"), false, false) {}

void SendLetterReferAsFax::load(const QString& letterCode, bool withAttachments, const QString& faxNumbers) {
    // All the numbers travel as the one text received, without being split or checked here.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(withAttachments),
                rt::Value(faxNumbers)});
}
