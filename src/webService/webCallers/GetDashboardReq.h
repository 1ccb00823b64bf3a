#pragma once
// The workbench counters and the number of unread letters.
#include "webService/webCallers/WebServiceCaller.h"

class GetDashboardReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetDashboardReq")
public:
    explicit GetDashboardReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Unread letters of the position.
    unsigned UnreadCount = 0;
    /// Vector of DashboardItemModel.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
