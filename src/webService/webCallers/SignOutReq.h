#pragma once
// Ends the session of the current ticket on the server.
#include "webService/webCallers/WebServiceCaller.h"

class SignOutReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SignOutReq")
public:
    explicit SignOutReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// What the server answered.
    bool data = false;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
