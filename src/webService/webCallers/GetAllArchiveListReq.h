#pragma once
// The organisation's archives the position may open, as folders.
#include "webService/webCallers/WebServiceCaller.h"

class GetAllArchiveListReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetAllArchiveListReq")
public:
    explicit GetAllArchiveListReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of Folder, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load();

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
