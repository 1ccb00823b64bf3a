/*
 * Fetches letter counts per referral type for one box, in the same FolderCount records that the
 * folder counts use.
 */
#include "webService/webCallers/GetInboxLetterReferItemCountReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/FolderCount.h"

GetInboxLetterReferItemCountReq::GetInboxLetterReferItemCountReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetInboxLetterReferItemCount"), offlineDataIsOK, justLoadOffline) {}

void GetInboxLetterReferItemCountReq::load(const QString& folderKind) {
    // The arguments are positional: ticket, position, then the box. Swapping two strings would
    // still compile.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folderKind)});
}

void GetInboxLetterReferItemCountReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<FolderCount>(rt::Value(pureData));
}
