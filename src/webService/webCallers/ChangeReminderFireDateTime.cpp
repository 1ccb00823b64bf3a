/*
 * Sends a reminder id and a delay, both as untyped values handed on without conversion or a range
 * check.
 */
#include "webService/webCallers/ChangeReminderFireDateTime.h"

#include "webService/myWebService.h"

ChangeReminderFireDateTime::ChangeReminderFireDateTime()
    : WebServiceCaller(QStringLiteral("ChangeReminderFireDateTime"), false, false) {}

void ChangeReminderFireDateTime::load(const rt::Value& reminderId, const rt::Value& delay) {
    // The amount sent is relative, not a new date.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(reminderId),
                rt::Value(delay)});
}
