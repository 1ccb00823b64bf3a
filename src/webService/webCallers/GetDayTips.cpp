/*
 * Asks the service for a given number of day tips and keeps the reply's elements unparsed, with no
 * model type in between.
 */
#include "webService/webCallers/GetDayTips.h"

#include "webService/myWebService.h"

GetDayTips::GetDayTips(bool offlineDataIsOK) : WebServiceCaller(QStringLiteral("GetDayTips"), offlineDataIsOK, false) {}

void GetDayTips::load(unsigned count) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(count)});
}

// Each reply gets a new array object, so data never is pureData itself; pureData is used unchecked
// and must not be null.
void GetDayTips::manageData(const rt::Ref<rt::Array>& pureData) { data = rt::make<rt::Array>(pureData->items()); }
