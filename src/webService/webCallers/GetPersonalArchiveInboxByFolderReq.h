#pragma once
// One page of the letters of a personal archive, with the number of all of them.
#include "webService/webCallers/LetterPageCaller.h"

class GetPersonalArchiveInboxByFolderReq : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::GetPersonalArchiveInboxByFolderReq")
public:
    explicit GetPersonalArchiveInboxByFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& folder, const rt::Value& pageIndex = rt::Value(0), const rt::Value& pageSize = rt::Value(0));
};
