/*
 * Declares a request that changes the server, so the offline flags its constructor takes never
 * lead to a cached answer.
 */
#pragma once
// Marks a letter read.
#include "webService/webCallers/WebServiceCaller.h"

class SetReadFlagReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SetReadFlagReq")
public:
    explicit SetReadFlagReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    void load(const QString& letterCode);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    bool changesServer() const override { return true; }
};
