#pragma once
// One page of a folder of the drafts, with the number of all its letters. Two empty
// arguments follow the page size on the wire.
#include "webService/webCallers/LetterPageCaller.h"

class GetDraftInboxByFolderReq : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::GetDraftInboxByFolderReq")
public:
    explicit GetDraftInboxByFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize);
};
