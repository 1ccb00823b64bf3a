#pragma once
// Saves a letter as a draft; the answer is the letter as the server now holds it.
#include "webService/types/LetterDetailModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class SaveLetterReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SaveLetterReq")
public:
    SaveLetterReq();

    /// Null before the first reply.
    rt::Ref<LetterDetailModel> data;

    /// Sends a plain copy of `letter` (see LetterRecord::forSending); `letter` itself is unchanged.
    void load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    bool changesServer() const override { return true; }
};
