/*
 * Sends an archive command id together with a whole batch of letter codes in one request.
 */
#include "webService/webCallers/EmployeePositionFastArchive.h"

#include "webService/myWebService.h"

EmployeePositionFastArchive::EmployeePositionFastArchive()
    : WebServiceCaller(QStringLiteral("EmployeePositionFastArchive"), false, false) {}

void EmployeePositionFastArchive::load(int fastArchiveId, const rt::Ref<rt::Array>& letterCodes) {
    // The codes already arrive as an array, so they are not wrapped again as in the single-letter
    // callers.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(fastArchiveId),
                rt::Value(letterCodes)});
}
