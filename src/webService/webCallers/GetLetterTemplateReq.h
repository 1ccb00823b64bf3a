#pragma once
// The letter templates whose name matches a search text.
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterTemplateReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterTemplateReq")
public:
    explicit GetLetterTemplateReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of LetterTemplateModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
