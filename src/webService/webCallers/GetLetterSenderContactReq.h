#pragma once
// The people a letter may be sent in the name of, found by a search text. Kept for ten
// minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterSenderContactReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterSenderContactReq")
public:
    explicit GetLetterSenderContactReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of LetterPersonModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
