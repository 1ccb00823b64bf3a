#pragma once
// One page of a letter's referral history, with the number of all its records.
#include "webService/webCallers/WebServiceCaller.h"

class PageData;

class GetLetterReferReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterReferReq")
public:
    explicit GetLetterReferReq(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of LetterReferDetailModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;
    /// All records on the server, of every page.
    unsigned itemCount = 0;

    /// Pages count from 0.
    void load(const QString& letterCode, unsigned pageIndex = 0, unsigned pageSize = 5);
    /// A new page record whose first link list holds one link per record of `data`, in order.
    rt::Ref<PageData> pageData() const;

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
