#pragma once
// The organisation's settings for this client; the operation takes no arguments, not even a
// ticket.
#include "webService/webCallers/WebServiceCaller.h"
#include "webService/types/ClientConfigurationModel.h"

class GetClientConfigurationReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetClientConfigurationReq")
public:
    explicit GetClientConfigurationReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Null before a reply and when the reply holds none.
    rt::Ref<ClientConfigurationModel> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
