#pragma once
// Flags a letter's referral for follow-up, or clears the flag.
#include "webService/webCallers/WebServiceCaller.h"

class SetLetterReferFlag : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SetLetterReferFlag")
public:
    SetLetterReferFlag();

    void load(const QString& letterCode, bool flagged = true);

protected:
    bool changesServer() const override { return true; }
};
