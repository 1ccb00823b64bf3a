#include "webService/webCallers/AdvancedSearchInbox.h"

#include "runtime/core/Error.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

AdvancedSearchInbox::AdvancedSearchInbox()
    : WebServiceCaller(QStringLiteral("AdvancedSearchInbox"), false, false) {}

void AdvancedSearchInbox::load(unsigned pageIndex, unsigned pageSize, const rt::Ref<AdvancedSearchModel>& query) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value(query)});
}

void AdvancedSearchInbox::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    for (const rt::Value& letter : data->items()) letter.as<InboxModel>()->isLoadedBySearch = true;
}
