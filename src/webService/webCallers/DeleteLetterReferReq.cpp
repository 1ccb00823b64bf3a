/*
 * Asks the server to delete one letter from the given folder, with both constructor flags handed
 * on to the base class.
 */
#include "webService/webCallers/DeleteLetterReferReq.h"

#include "webService/myWebService.h"

DeleteLetterReferReq::DeleteLetterReferReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("DeleteLetterRefer"), offlineDataIsOK, justLoadOffline) {}

void DeleteLetterReferReq::load(const rt::Value& folderCode, const QString& letterCode) {
    // The folder code precedes the letters, and the single code becomes a one-element array.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folderCode),
                rt::Value(rt::Array::of({rt::Value(letterCode)}))});
}
