/*
 * Calls the same GetPersonalArchive operation as the GetPersonalArchive caller, with the same
 * arguments, but parses the records as Folder objects, for code that works with folders.
 */
#include "webService/webCallers/GetPersonalArchiveReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/Folder.h"

GetPersonalArchiveReq::GetPersonalArchiveReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetPersonalArchive"), offlineDataIsOK, justLoadOffline) {}

void GetPersonalArchiveReq::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetPersonalArchiveReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<Folder>(rt::Value(pureData));
}
