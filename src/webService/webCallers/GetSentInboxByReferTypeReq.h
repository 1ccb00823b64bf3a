#pragma once
// One page of the sent letters of one referral type, with the number of all of them.
#include "webService/webCallers/LetterPageCaller.h"

class GetSentInboxByReferTypeReq : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::GetSentInboxByReferTypeReq")
public:
    explicit GetSentInboxByReferTypeReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& referType, const rt::Value& pageIndex = rt::Value(0), const rt::Value& pageSize = rt::Value(0));
};
