#pragma once
// The confidentiality grades a letter may carry. Kept for ten minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetConfidentialTypeListReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetConfidentialTypeListReq")
public:
    explicit GetConfidentialTypeListReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of GetConfidentialTypeList, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
