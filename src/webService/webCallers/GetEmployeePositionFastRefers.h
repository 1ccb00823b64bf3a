#pragma once
// The position's one-tap referral commands. Asks the server unless told to prefer stored
// replies; then one stored less than five minutes before serves.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionFastRefers : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionFastRefers")
public:
    explicit GetEmployeePositionFastRefers(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of FastCommandModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
