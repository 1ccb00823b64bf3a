#pragma once
// The archives a letter can be archived into.
#include "webService/webCallers/WebServiceCaller.h"

class GetArchiveListReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetArchiveListReq")
public:
    explicit GetArchiveListReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of ArchiveModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(bool flag = true);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
