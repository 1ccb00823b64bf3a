#pragma once
// Puts one letter into a personal archive, moving it or keeping it in the box.
#include "webService/webCallers/WebServiceCaller.h"

class PersonalArchiveLetterRefer : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::PersonalArchiveLetterRefer")
public:
    explicit PersonalArchiveLetterRefer(bool offlineDataIsOK = true, bool justLoadOffline = false);

    void load(unsigned personalArchiveId, const QString& letterCode, bool move);

protected:
    bool changesServer() const override { return true; }
};
