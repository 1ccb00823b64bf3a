/*
 * Declares a write caller that reports itself as changing the server and keeps no reply; both
 * constructor flags default to false.
 */
#pragma once
// Adds a note to a letter.
#include "webService/webCallers/WebServiceCaller.h"

class AddLetterResponseReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::AddLetterResponseReq")
public:
    explicit AddLetterResponseReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    void load(const QString& letterCode, const QString& text);

protected:
    bool changesServer() const override { return true; }
};
