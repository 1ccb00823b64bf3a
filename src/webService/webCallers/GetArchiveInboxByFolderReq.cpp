/*
 * Passes a folder and page position to the shared letter paging.
 */
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"

GetArchiveInboxByFolderReq::GetArchiveInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetArchiveInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetArchiveInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // Unlike the searches, the folder precedes the page, and two nulls fill the last positions.
    loadPage({folder, pageIndex, pageSize, rt::Value::null(), rt::Value::null()});
}
