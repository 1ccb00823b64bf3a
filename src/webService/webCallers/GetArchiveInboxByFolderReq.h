#pragma once
// One page of the letters of an archive, with the number of all of them.
#include "webService/webCallers/LetterPageCaller.h"

class GetArchiveInboxByFolderReq : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::GetArchiveInboxByFolderReq")
public:
    explicit GetArchiveInboxByFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& folder, const rt::Value& pageIndex = rt::Value(0), const rt::Value& pageSize = rt::Value(0));
};
