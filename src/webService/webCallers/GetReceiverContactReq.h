#pragma once
// The receivers a page may pick, found by a search text. Used through its two subclasses,
// which name the operation; a reply kept within ten minutes of the caller's creation answers
// while justLoadOffline is on.
#include "webService/webCallers/WebServiceCaller.h"

class GetReceiverContactReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetReceiverContactReq")
public:
    GetReceiverContactReq(const QString& operationName, bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of LetterPersonModel: the last search's results; empty, never null, before it.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
