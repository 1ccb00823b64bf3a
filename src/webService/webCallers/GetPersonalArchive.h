#pragma once
// The position's personal archives a letter can be archived into.
#include "webService/webCallers/WebServiceCaller.h"

class GetPersonalArchive : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetPersonalArchive")
public:
    explicit GetPersonalArchive(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of ArchiveModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
