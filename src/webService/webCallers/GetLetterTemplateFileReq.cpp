#include "webService/webCallers/GetLetterTemplateFileReq.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"

GetLetterTemplateFileReq::GetLetterTemplateFileReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterTemplateFile"), offlineDataIsOK, justLoadOffline) {}

void GetLetterTemplateFileReq::load(const rt::Value& templateId) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                templateId});
}

void GetLetterTemplateFileReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = rt::make<rt::ByteArray>();
    auto content = pureData->at(0)[QStringLiteral("Content")].ref<rt::ByteArray>();
    // A template without a file still opens, on a blank page.
    if (!content) rt::trace(QStringLiteral("GetLetterTemplateFile: the reply carries no content"));
    else {
        // Copies from the start whatever the source's own position, and leaves that alone.
        const uint32_t at = content->position();
        content->setPosition(0);
        content->readBytes(*data);
        content->setPosition(at);
    }
    data->setPosition(0);
}
