/*
 * Requests the archive list for the current position and parses the reply into Folder models held
 * in data.
 */
#include "webService/webCallers/GetAllArchiveListReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/Folder.h"

GetAllArchiveListReq::GetAllArchiveListReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetAllArchiveList"), offlineDataIsOK, justLoadOffline) {}

void GetAllArchiveListReq::load() {
    // The position is the only selector, so the caller has to load again after the position
    // changes.
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetAllArchiveListReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<Folder>(rt::Value(pureData));
}
