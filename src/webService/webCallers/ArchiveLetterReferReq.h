#pragma once
// Archives one letter, moving it out of the box or keeping a copy there.
#include "webService/webCallers/WebServiceCaller.h"

class ArchiveLetterReferReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::ArchiveLetterReferReq")
public:
    explicit ArchiveLetterReferReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(unsigned archiveId, const QString& letterCode, bool move);

protected:
    bool changesServer() const override { return true; }
};
