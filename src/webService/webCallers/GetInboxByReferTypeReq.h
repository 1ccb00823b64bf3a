#pragma once
// One page of the inbox letters of one referral type, with the number of all of them.
#include "webService/webCallers/WebServiceCaller.h"

class GetInboxByReferTypeReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetInboxByReferTypeReq")
public:
    explicit GetInboxByReferTypeReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const rt::Value& referType, const rt::Value& pageIndex, const rt::Value& pageSize);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
