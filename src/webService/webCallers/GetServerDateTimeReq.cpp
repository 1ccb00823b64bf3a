/*
 * Requests the server's time and keeps the date found in the reply's first element.
 */
#include "webService/webCallers/GetServerDateTimeReq.h"

#include "runtime/core/Error.h"

GetServerDateTimeReq::GetServerDateTimeReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetServerDateTime"), offlineDataIsOK, justLoadOffline),
      data(rt::Date::fromTime(rt::Date::nowTime())) {}

void GetServerDateTimeReq::load() { loadParams({}); }

void GetServerDateTimeReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Checked before data is assigned, so a reply without a date leaves the previous time in
    // place.
    auto moment = pureData->at(0).ref<rt::Date>();
    if (!moment) throw rt::TypeError(QStringLiteral("the reply holds no date"));
    data = moment;
}
