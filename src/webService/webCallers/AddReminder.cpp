/*
 * Sends a reminder with its text, moment and receivers, then writes the server's reply to the
 * trace log.
 */
#include "webService/webCallers/AddReminder.h"

#include "runtime/lang/Json.h"
#include "runtime/system/Log.h"
#include "webService/myWebService.h"

AddReminder::AddReminder()
    : WebServiceCaller(QStringLiteral("AddReminder"), false, false) {}

void AddReminder::load(const rt::Ref<rt::Array>& receivers, const QString& letterCode, const QString& text, const rt::Ref<rt::Date>& fireDate) {
    // The order differs from load's own parameters: receivers come first there but sixth here,
    // after the date.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(text),
                rt::Value(fireDate),
                rt::Value(receivers)});
}

void AddReminder::manageData(const rt::Ref<rt::Array>& pureData) {
    // The reply is only logged; nothing of it is kept on the caller.
    rt::trace(QStringLiteral("Reminder saved : ") + rt::JSON::stringify(rt::Value(pureData)));
}
