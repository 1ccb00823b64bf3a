#pragma once
// One page of the letters of an archive, with the number of all of them.
#include "webService/webCallers/WebServiceCaller.h"

class GetArchiveInboxByFolderReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetArchiveInboxByFolderReq")
public:
    explicit GetArchiveInboxByFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const rt::Value& folder, const rt::Value& pageIndex = rt::Value(0), const rt::Value& pageSize = rt::Value(0));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
