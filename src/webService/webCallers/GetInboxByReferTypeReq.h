#pragma once
// One page of the inbox letters of one referral type, with the number of all of them.
#include "webService/webCallers/LetterPageCaller.h"

class GetInboxByReferTypeReq : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::GetInboxByReferTypeReq")
public:
    explicit GetInboxByReferTypeReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize);
};
