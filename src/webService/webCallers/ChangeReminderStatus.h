/*
 * One load covers both directions through its done flag, and the manageData override leaves the
 * caller no result to read.
 */
#pragma once
// Marks a reminder done or open again.
#include "webService/webCallers/WebServiceCaller.h"

class ChangeReminderStatus : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::ChangeReminderStatus")
public:
    explicit ChangeReminderStatus(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(const rt::Value& reminderId, bool done);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    bool changesServer() const override { return true; }
};
