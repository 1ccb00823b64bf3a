/*
 * Requests the signature commands of the current position; a reply passes from loadParams' request
 * through manageData into data.
 */
#include "webService/webCallers/GetEmployeePositionFastSignature.h"

#include "runtime/lang/Date.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/FastSignatureModel.h"

// Stored replies are measured against a moment 300000 ms before construction, not before load.
GetEmployeePositionFastSignature::GetEmployeePositionFastSignature(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetEmployeePositionFastSignature"), offlineDataIsOK, justLoadOffline, rt::Date::fromTime(rt::Date::nowTime() - 5 * 60000.0)) {}

void GetEmployeePositionFastSignature::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetEmployeePositionFastSignature::manageData(const rt::Ref<rt::Array>& pureData) {
    // The records are FastSignatureModel, not the FastCommandModel of the archive and referral
    // commands, so readers of data must not mix them.
    data = WebServiceParser::parsVector<FastSignatureModel>(rt::Value(pureData));
}
