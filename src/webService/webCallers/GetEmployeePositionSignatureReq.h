#pragma once
// The signatures the position may sign with, found by a search text. Kept for ten
// minutes from the caller's creation.
#include "webService/webCallers/WebServiceCaller.h"

class GetEmployeePositionSignatureReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetEmployeePositionSignatureReq")
public:
    explicit GetEmployeePositionSignatureReq(bool offlineDataIsOK = true, bool justLoadOffline = true);

    /// Vector of EmployeePositionSignatureModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& searchText = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
