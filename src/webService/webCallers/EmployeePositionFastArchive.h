/*
 * A single load covers many letters under one command id; the caller reports a server change and
 * keeps no reply.
 */
#pragma once
// Runs a one-tap archive command on letters.
#include "webService/webCallers/WebServiceCaller.h"

class EmployeePositionFastArchive : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::EmployeePositionFastArchive")
public:
    EmployeePositionFastArchive();

    void load(int fastArchiveId, const rt::Ref<rt::Array>& letterCodes);

protected:
    bool changesServer() const override { return true; }
};
