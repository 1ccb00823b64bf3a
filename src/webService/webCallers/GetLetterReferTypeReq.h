#pragma once
// The referral types of one box, as folders.
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterReferTypeReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterReferTypeReq")
public:
    explicit GetLetterReferTypeReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of Folder, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& folderKind);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
