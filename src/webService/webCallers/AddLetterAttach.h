#pragma once
// Attaches a file to a letter; the file model goes on the wire as it is.
#include "webService/types/FileModel.h"
#include "webService/webCallers/WebServiceCaller.h"

class AddLetterAttach : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::AddLetterAttach")
public:
    AddLetterAttach();

    void load(const rt::Value& letterCode, const rt::Ref<FileModel>& file);

protected:
    bool changesServer() const override { return true; }
};
