#pragma once
// The referral send types (urgencies).
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterReferSendTypeReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterReferSendTypeReq")
public:
    explicit GetLetterReferSendTypeReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of GetLetterReferSendType, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
