/*
 * Archives a single letter through an operation that takes its letter codes as an array.
 */
#include "webService/webCallers/ArchiveLetterReferReq.h"

#include "webService/myWebService.h"

ArchiveLetterReferReq::ArchiveLetterReferReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("ArchiveLetterRefer"), offlineDataIsOK, justLoadOffline) {}

void ArchiveLetterReferReq::load(unsigned archiveId, const QString& letterCode, bool move) {
    // The one code is wrapped in an array, so "A1" travels as ["A1"]; move follows it as the last
    // argument.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(archiveId),
                rt::Value(rt::Array::of({rt::Value(letterCode)})),
                rt::Value(move)});
}
