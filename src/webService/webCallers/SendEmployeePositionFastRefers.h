/*
 * Declares the request that applies one referral command, chosen by id, to several letters in a
 * single call.
 */
#pragma once
// Runs a one-tap referral command on letters.
#include "webService/webCallers/WebServiceCaller.h"

class SendEmployeePositionFastRefers : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SendEmployeePositionFastRefers")
public:
    SendEmployeePositionFastRefers();

    void load(int fastReferId, const rt::Ref<rt::Array>& letterCodes);

protected:
    // Marks the call as one that alters server data.
    bool changesServer() const override { return true; }
};
