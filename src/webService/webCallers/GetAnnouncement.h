#pragma once
// The organisation's announcements for the news banner, with their pictures.
#include "webService/webCallers/WebServiceCaller.h"

class GetAnnouncement : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetAnnouncement")
public:
    explicit GetAnnouncement(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of AnnouncementModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
