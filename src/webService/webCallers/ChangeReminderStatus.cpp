/*
 * Sends a reminder's new done state and leaves a trace line once the reply is handled.
 */
#include "webService/webCallers/ChangeReminderStatus.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"

ChangeReminderStatus::ChangeReminderStatus(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("ChangeReminderStatus"), offlineDataIsOK, justLoadOffline) {}

// The state is sent outright rather than toggled, so repeating a call with the same flag asks for
// the same result.
void ChangeReminderStatus::load(const rt::Value& reminderId, bool done) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(reminderId),
                rt::Value(done)});
}

void ChangeReminderStatus::manageData(const rt::Ref<rt::Array>& pureData) {
    // The reply's content is not looked at.
    rt::trace(QStringLiteral("Notify updated"));
}
