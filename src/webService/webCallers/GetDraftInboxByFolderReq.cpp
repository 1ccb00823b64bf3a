/*
 * Turns a folder and a page choice into the argument list that LetterPageCaller sends for the
 * drafts.
 */
#include "webService/webCallers/GetDraftInboxByFolderReq.h"

GetDraftInboxByFolderReq::GetDraftInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetDraftInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetDraftInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // Arguments count by position: the two nulls keep the list at five entries, so dropping them
    // would change the call's shape.
    loadPage({folder, pageIndex, pageSize, rt::Value::null(), rt::Value::null()});
}
