/*
 * Sends the command's id and then the letter codes, after the ticket and the position.
 */
#include "webService/webCallers/SendEmployeePositionFastRefers.h"

#include "webService/myWebService.h"

SendEmployeePositionFastRefers::SendEmployeePositionFastRefers()
    : WebServiceCaller(QStringLiteral("SendEmployeePositionFastRefers"), false, false) {}

void SendEmployeePositionFastRefers::load(int fastReferId, const rt::Ref<rt::Array>& letterCodes) {
    // The codes stay one nested array, so the request has four arguments however many letters
    // there are.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(fastReferId),
                rt::Value(letterCodes)});
}
