/*
 * Requests a page of inbox letters by referral type, leaving the reply to LetterPageCaller.
 */
#include "webService/webCallers/GetInboxByReferTypeReq.h"

GetInboxByReferTypeReq::GetInboxByReferTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : LetterPageCaller(QStringLiteral("GetInboxByReferType"), offlineDataIsOK, justLoadOffline) {}

void GetInboxByReferTypeReq::load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize) {
    // Three arguments only: unlike the calls by folder, this one has no nulls after the page size.
    loadPage({referType, pageIndex, pageSize});
}
