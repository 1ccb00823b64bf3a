/*
 * Sends a signature command id and a batch of letter codes in one request, the same argument
 * layout as the fast archive.
 */
#include "webService/webCallers/EmployeePositionFastSignatures.h"

#include "webService/myWebService.h"

EmployeePositionFastSignatures::EmployeePositionFastSignatures()
    : WebServiceCaller(QStringLiteral("EmployeePositionFastSignatures"), false, false) {}

void EmployeePositionFastSignatures::load(int fastSignatureId, const rt::Ref<rt::Array>& letterCodes) {
    // Ticket and position are read at load time, not when the caller is created.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(fastSignatureId),
                rt::Value(letterCodes)});
}
