/*
 * Sends the session's ticket and position, then the letter code and the file model, to the
 * AddLetterAttach operation.
 */
#include "webService/webCallers/AddLetterAttach.h"

#include "webService/myWebService.h"

AddLetterAttach::AddLetterAttach()
    : WebServiceCaller(QStringLiteral("AddLetterAttach"), false, false) {}

void AddLetterAttach::load(const rt::Value& letterCode, const rt::Ref<FileModel>& file) {
    // Arguments carry no names here, so their order is the contract.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode),
                rt::Value(file)});
}
