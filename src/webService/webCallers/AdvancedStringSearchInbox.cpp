#include "webService/webCallers/AdvancedStringSearchInbox.h"

#include "runtime/core/Error.h"
#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"

AdvancedStringSearchInbox::AdvancedStringSearchInbox()
    : WebServiceCaller(QStringLiteral("AdvancedStringSearchInbox"), false, false) {}

void AdvancedStringSearchInbox::load(unsigned pageIndex, unsigned pageSize, const QString& text) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(pageIndex),
                rt::Value(pageSize),
                rt::Value(text)});
}

void AdvancedStringSearchInbox::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<InboxModel>(pageRecords(pureData, itemCount));
    for (const rt::Value& letter : data->items()) letter.as<InboxModel>()->isLoadedBySearch = true;
    rt::trace(QStringLiteral("Mails are : ") + QString::number(data->length()));
}
