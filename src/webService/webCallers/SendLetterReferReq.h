#pragma once
// Refers letters to receivers. Placeholder receivers (rows the form shows but that stand for
// nobody) are left out.
#include "webService/webCallers/WebServiceCaller.h"

class SendLetterReferReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SendLetterReferReq")
public:
    explicit SendLetterReferReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// `letterCodes` holds texts, `receivers` LetterReceiverModel objects; both go as plain
    /// arrays, the receivers as the model objects themselves.
    void load(const rt::Ref<rt::Vector>& letterCodes, const rt::Ref<rt::Vector>& receivers, bool first, bool second = false);

protected:
    bool changesServer() const override { return true; }
};
