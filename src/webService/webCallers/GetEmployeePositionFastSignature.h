#pragma once
// The position's one-tap signature commands. Kept for five minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionFastSignature : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionFastSignature")
public:
    explicit GetEmployeePositionFastSignature(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of FastSignatureModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
