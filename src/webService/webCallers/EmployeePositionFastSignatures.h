/*
 * The command id and the letters arrive together in one load; the caller reports a server change
 * and keeps no reply.
 */
#pragma once
// Runs a one-tap signature command on letters.
#include "webService/webCallers/WebServiceCaller.h"

class EmployeePositionFastSignatures : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::EmployeePositionFastSignatures")
public:
    EmployeePositionFastSignatures();

    void load(int fastSignatureId, const rt::Ref<rt::Array>& letterCodes);

protected:
    bool changesServer() const override { return true; }
};
