/*
 * Fetches one page of a letter's referrals, splits off the total, and on demand turns the page's
 * records into links for display.
 */
#include "webService/webCallers/GetLetterReferReq.h"

#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/LetterReferDetailModel.h"

GetLetterReferReq::GetLetterReferReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterRefer"), offlineDataIsOK, justLoadOffline) {}

void GetLetterReferReq::load(const QString& letterCode, unsigned pageIndex, unsigned pageSize) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(pageIndex),
                rt::Value(pageSize)});
}

void GetLetterReferReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Both results come from the one reply: the records go to data, the total to itemCount.
    data = WebServiceParser::parsVector<LetterReferDetailModel>(pageRecords(pureData, itemCount));
}

rt::Ref<PageData> GetLetterReferReq::pageData() const {
    auto page = rt::make<PageData>();
    // Before the first reply the caller still gets a page, just without links added.
    if (!data) return page;
    // A record that does not yield a LetterReferDetailModel is skipped: five records with one such
    // give four links, so link and record positions may differ.
    for (const rt::Value& record : data->items())
        if (auto refer = record.ref<LetterReferDetailModel>()) page->links1->push(rt::Value(refer->linkdata()));
    return page;
}
