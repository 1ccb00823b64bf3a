#pragma once
// Tips of the day for the workbench box, as the server words them.
#include "webService/webCallers/WebServiceCaller.h"

class GetDayTips : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetDayTips")
public:
    /// Never answers from a stored reply before asking: a tip is meant to change.
    explicit GetDayTips(bool offlineDataIsOK = true);

    /// The reply's elements as they came; null before the first reply.
    rt::Ref<rt::Array> data;

    void load(unsigned count = 10);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
