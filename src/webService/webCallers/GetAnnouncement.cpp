/*
 * Requests the announcements for the current position and parses the reply into AnnouncementModel
 * entries held in data.
 */
#include "webService/webCallers/GetAnnouncement.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/AnnouncementModel.h"

GetAnnouncement::GetAnnouncement(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetAnnouncement"), offlineDataIsOK, justLoadOffline) {}

// Callers read data only after the reply; load itself returns nothing.
void GetAnnouncement::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetAnnouncement::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<AnnouncementModel>(rt::Value(pureData));
}
