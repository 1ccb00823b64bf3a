/*
 * Sends just a reminder id after the session's ticket and position, with both base flags fixed to
 * false.
 */
#include "webService/webCallers/DeleteReminder.h"

#include "webService/myWebService.h"

DeleteReminder::DeleteReminder()
    : WebServiceCaller(QStringLiteral("DeleteReminder"), false, false) {}

void DeleteReminder::load(const rt::Value& reminderId) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(reminderId)});
}
