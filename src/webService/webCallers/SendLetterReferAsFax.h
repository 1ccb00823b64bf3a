#pragma once
// Sends a letter by fax to the given numbers, with or without its attachments.
#include "webService/webCallers/WebServiceCaller.h"

class SendLetterReferAsFax : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::SendLetterReferAsFax")
public:
    SendLetterReferAsFax();

    void load(const QString& letterCode, bool withAttachments, const QString& faxNumbers);

protected:
    bool changesServer() const override { return true; }
};
