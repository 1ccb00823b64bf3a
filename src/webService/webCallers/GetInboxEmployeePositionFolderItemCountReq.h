#pragma once
// The letter counts of the position's own folders of one box ("Inbox", "SentItem", "Draft"),
// with the whole box first.
#include "webService/webCallers/WebServiceCaller.h"

class GetInboxEmployeePositionFolderItemCountReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetInboxEmployeePositionFolderItemCountReq")
public:
    explicit GetInboxEmployeePositionFolderItemCountReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of FolderCount, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& folderKind);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
