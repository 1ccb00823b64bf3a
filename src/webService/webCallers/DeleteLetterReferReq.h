#pragma once
// Deletes one letter from a folder; the server takes a list of letter codes.
#include "webService/webCallers/WebServiceCaller.h"

class DeleteLetterReferReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::DeleteLetterReferReq")
public:
    explicit DeleteLetterReferReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    void load(const rt::Value& folderCode, const QString& letterCode);

protected:
    bool changesServer() const override { return true; }
};
