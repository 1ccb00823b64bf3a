#pragma once
// The letter counts of the referral types of one box.
#include "webService/webCallers/WebServiceCaller.h"

class GetInboxLetterReferItemCountReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetInboxLetterReferItemCountReq")
public:
    explicit GetInboxLetterReferItemCountReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of FolderCount, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& folderKind);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
