/*
 * Passes the referral type and paging to the base, with SentBox as the source so that each letter
 * is marked.
 */
#include "webService/webCallers/GetSentInboxByReferTypeReq.h"

GetSentInboxByReferTypeReq::GetSentInboxByReferTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetSentInboxByReferType"), offlineDataIsOK, justLoadOffline, Source::SentBox) {}

void GetSentInboxByReferTypeReq::load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize) {
    loadPage({referType, pageIndex, pageSize});
}
