#pragma once
// The case folders whose name matches a search text. Kept for ten
// minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterFolderReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterFolderReq")
public:
    explicit GetLetterFolderReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of LetterFolderModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
