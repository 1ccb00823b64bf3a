#pragma once
// The file of a letter template, the background of the body editor's drawing page.
#include "runtime/storage/ByteArray.h"
#include "webService/webCallers/WebServiceCaller.h"

class GetLetterTemplateFileReq : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GetLetterTemplateFileReq")
public:
    explicit GetLetterTemplateFileReq(bool offlineDataIsOK = false, bool justLoadOffline = false);

    /// The file's bytes, read position 0; empty when the reply carries no content. Null before
    /// the first reply.
    rt::Ref<rt::ByteArray> data;

    void load(const rt::Value& templateId);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
