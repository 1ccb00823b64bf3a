#pragma once
// The attachments of a letter.
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterAttach : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterAttach")
public:
    explicit GetLetterAttach(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of LetterAttachmentModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& letterCode);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
