#pragma once
// One page of the letters that match a free search text, with the number of all of them.
#include "webService/webCallers/WebServiceCaller.h"

class AdvancedStringSearchInbox : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::AdvancedStringSearchInbox")
public:
    AdvancedStringSearchInbox();

    /// All records on the server, of every page.
    unsigned itemCount = 0;
    /// Vector of InboxModel: the records of this page; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(unsigned pageIndex, unsigned pageSize, const QString& text);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
