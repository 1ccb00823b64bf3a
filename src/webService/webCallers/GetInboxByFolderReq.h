#pragma once
// One page of a folder of the inbox, with the number of all its letters. Two empty
// arguments follow the page size on the wire.
#include "webService/webCallers/WebServiceCaller.h"

class GetInboxByFolderReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetInboxByFolderReq")
public:
    explicit GetInboxByFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const rt::Value& folder, const rt::Value& pageIndex, const rt::Value& pageSize);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
