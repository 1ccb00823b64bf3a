#pragma once
// Sends a letter to its receivers; the answer is the letter as the server now holds it, with
// its number and date.
#include "webService/types/LetterDetailModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class SendLetterReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SendLetterReq")
public:
    explicit SendLetterReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// Null before the first reply.
    rt::Ref<LetterDetailModel> data;

    /// Sends a plain copy of `letter` (see LetterRecord::forSending); `letter` itself is unchanged.
    void load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    bool changesServer() const override { return true; }
};
