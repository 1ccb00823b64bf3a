#pragma once
// The positions a reminder may be sent to, found by a search text.
#include "webService/webCallers/WebServiceCaller.h"

class ReminderEmployeePosition : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::ReminderEmployeePosition")
public:
    explicit ReminderEmployeePosition(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of NotifyReceiverModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const rt::Value& searchText = rt::Value(QStringLiteral("")));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
