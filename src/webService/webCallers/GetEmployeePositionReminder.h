#pragma once
// One page of the position's reminders, open or done, with the number of all of them.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionReminder : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionReminder")
public:
    explicit GetEmployeePositionReminder(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of NotifyModel: the records of this page.
    rt::Ref<rt::Vector> data;

    void load(int pageIndex, int pageSize, bool final);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
