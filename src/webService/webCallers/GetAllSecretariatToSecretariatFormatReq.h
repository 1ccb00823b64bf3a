#pragma once
// The secretariats and their number formats, found by a search text. Kept for ten
// minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetAllSecretariatToSecretariatFormatReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetAllSecretariatToSecretariatFormatReq")
public:
    explicit GetAllSecretariatToSecretariatFormatReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of SecretariatToSecretariatFormatModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
