/*
 * Passes a folder and a page choice on as the argument list of an inbox page request.
 */
#include "webService/webCallers/GetInboxByFolderReq.h"

GetInboxByFolderReq::GetInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // The closing nulls hold the fourth and fifth places of a positional list.
    loadPage({folder, pageIndex, pageSize, rt::Value::null(), rt::Value::null()});
}
