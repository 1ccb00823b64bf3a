#pragma once
// The progress of a body rendering job, and the path of its file once it is done.
#include "webService/types/GetLetterBodyRequestStatus.h"
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterBodyRequestStatusReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterBodyRequestStatusReq")
public:
    explicit GetLetterBodyRequestStatusReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// The status of the last poll: null while a poll is under way, after one that failed, and
    /// when the reply holds none.
    rt::Ref<GetLetterBodyRequestStatus> data;

    void load(const QString& requestId = QStringLiteral(""));

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
    /// A status is true only when it is given: a failed poll is reported as a failure, never
    /// answered with the progress of an earlier one.
    bool onlyFreshReplies() const override { return true; }
};
