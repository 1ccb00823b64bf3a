/*
 * Sends the archive id, the letter and the move flag after the ticket and the position; no result
 * is stored here.
 */
#include "webService/webCallers/PersonalArchiveLetterRefer.h"

#include "webService/myWebService.h"

PersonalArchiveLetterRefer::PersonalArchiveLetterRefer(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("PersonalArchiveLetterRefer"), offlineDataIsOK, justLoadOffline) {}

// The operation takes a list of codes, so the one letterCode travels as an array of one element.
void PersonalArchiveLetterRefer::load(unsigned personalArchiveId, const QString& letterCode, bool move) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(personalArchiveId),
                rt::Value(rt::Array::of({rt::Value(letterCode)})),
                rt::Value(move)});
}
