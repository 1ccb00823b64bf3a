#pragma once
// The positions of the signed-in user.
#include "webService/webCallers/WebServiceCaller.h"

class GetUserEmployeePositionReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetUserEmployeePositionReq")
public:
    explicit GetUserEmployeePositionReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of EmployeePositionModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
