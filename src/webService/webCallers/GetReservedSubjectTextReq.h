#pragma once
// The position's stock letter subjects.
#include "webService/webCallers/WebServiceCaller.h"

class GetReservedSubjectTextReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetReservedSubjectTextReq")
public:
    explicit GetReservedSubjectTextReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of ReservedSubjectModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
