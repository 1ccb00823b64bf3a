#pragma once
// The server's clock, for date pickers that must not trust the device. Sends no arguments.
#include "runtime/lang/Date.h"
#include "webService/webCallers/WebServiceCaller.h"

class GetServerDateTimeReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetServerDateTimeReq")
public:
    explicit GetServerDateTimeReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// The device's time until the server has answered.
    rt::Ref<rt::Date> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
