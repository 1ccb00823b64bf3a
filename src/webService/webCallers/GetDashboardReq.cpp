/*
 * Reads one dashboard record from the reply and splits it into an unread count and a vector of
 * items.
 */
#include "webService/webCallers/GetDashboardReq.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/DashboardItemModel.h"

GetDashboardReq::GetDashboardReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetDashboard"), offlineDataIsOK, justLoadOffline) {}

void GetDashboardReq::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetDashboardReq::manageData(const rt::Ref<rt::Array>& pureData) {
    const rt::Value record = pureData->at(0);
    // Checked before either member is written, so a reply without a record leaves the previous
    // count and items in place.
    if (!record.object()) throw rt::TypeError(QStringLiteral("the dashboard reply holds no record"));
    // The count is the record's own property, not a sum over Items.
    UnreadCount = record[QStringLiteral("UnreadCount")].toUint();
    data = WebServiceParser::parsVector<DashboardItemModel>(record[QStringLiteral("Items")]);
}
