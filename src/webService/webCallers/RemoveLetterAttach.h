/*
 * Declares the removal request, which has no data field for a result.
 */
#pragma once
// Removes an attachment from a letter.
#include "webService/webCallers/WebServiceCaller.h"

class RemoveLetterAttach : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::RemoveLetterAttach")
public:
    RemoveLetterAttach();

    void load(const QString& letterCode, int attachmentId);

protected:
    // Marks the call as one that alters server data.
    bool changesServer() const override { return true; }
};
