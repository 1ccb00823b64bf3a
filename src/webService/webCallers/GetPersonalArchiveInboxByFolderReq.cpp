/*
 * Hands the folder and the paging values to the base's loadPage, which completes the request.
 */
#include "webService/webCallers/GetPersonalArchiveInboxByFolderReq.h"

GetPersonalArchiveInboxByFolderReq::GetPersonalArchiveInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetPersonalArchiveInboxByFolder"), offlineDataIsOK, justLoadOffline) {}

void GetPersonalArchiveInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // The two trailing nulls keep their argument places: seven values go out in all.
    loadPage({folder, pageIndex, pageSize, rt::Value::null(), rt::Value::null()});
}
