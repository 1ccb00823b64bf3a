#pragma once
// The position's own folders of one box.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionFolderReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionFolderReq")
public:
    explicit GetEmployeePositionFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of Folder, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& folderKind);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
