#pragma once
// One page of the letters that match the advanced search form, with the number of all of them.
#include "webService/types/AdvancedSearchModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class AdvancedSearchInbox : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::AdvancedSearchInbox")
public:
    AdvancedSearchInbox();

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(unsigned pageIndex, unsigned pageSize, const rt::Ref<AdvancedSearchModel>& query);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
