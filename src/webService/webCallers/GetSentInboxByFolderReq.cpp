/*
 * Loads a folder's page through the base, whose SentBox source marks each letter as sent.
 */
#include "webService/webCallers/GetSentInboxByFolderReq.h"

GetSentInboxByFolderReq::GetSentInboxByFolderReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetSentInboxByFolder"), offlineDataIsOK, justLoadOffline, Source::SentBox) {}

void GetSentInboxByFolderReq::load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // The trailing nulls fill the last two argument places.
    loadPage({folder, pageIndex, pageSize, rt::Value::null(), rt::Value::null()});
}
