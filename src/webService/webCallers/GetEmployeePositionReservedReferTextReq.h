#pragma once
// The position's stock referral texts.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionReservedReferTextReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionReservedReferTextReq")
public:
    explicit GetEmployeePositionReservedReferTextReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of ReservedReferTextModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
