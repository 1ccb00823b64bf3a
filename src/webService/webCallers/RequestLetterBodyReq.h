#pragma once
// Asks the server to render a letter's body; the answer is the id of the rendering job, whose
// progress GetLetterBodyRequestStatusReq then polls.
#include "webService/webCallers/WebServiceCaller.h"

class RequestLetterBodyReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::RequestLetterBodyReq")
public:
    explicit RequestLetterBodyReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// The job's id; null when the reply holds none.
    QString data;

    void load(const QString& letterCode);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    /// Each request starts a new job: an old job's id must never stand for it.
    bool changesServer() const override { return true; }
};
