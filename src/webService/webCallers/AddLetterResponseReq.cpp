/*
 * Sends a note's text for one letter, after the ticket and position that identify the session.
 */
#include "webService/webCallers/AddLetterResponseReq.h"

#include "webService/myWebService.h"

// The operation name lacks the class's Req suffix; the string is what goes to the base class.
AddLetterResponseReq::AddLetterResponseReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("AddLetterResponse"), offlineDataIsOK, justLoadOffline) {}

void AddLetterResponseReq::load(const QString& letterCode, const QString& text) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(text)});
}
