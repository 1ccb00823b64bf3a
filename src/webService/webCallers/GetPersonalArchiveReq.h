#pragma once
// The position's personal archives, as folders.
#include "webService/webCallers/WebServiceCaller.h"

class GetPersonalArchiveReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetPersonalArchiveReq")
public:
    explicit GetPersonalArchiveReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of Folder, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
