#pragma once
// A whole letter for editing: its fields, bodies, receivers, attachments and relations.
#include "webService/types/LetterDetailModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterDetailReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterDetailReq")
public:
    explicit GetLetterDetailReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Null before the first reply.
    rt::Ref<LetterDetailModel> data;

    void load(const QString& letterCode);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
