/*
 * Asks for the archives with the ticket and the position as arguments, and parses each record of
 * the reply as an ArchiveModel.
 */
#include "webService/webCallers/GetPersonalArchive.h"

#include "runtime/system/Log.h"
#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/ArchiveModel.h"

GetPersonalArchive::GetPersonalArchive(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetPersonalArchive"), offlineDataIsOK, justLoadOffline) {}

void GetPersonalArchive::load() {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId())});
}

void GetPersonalArchive::manageData(const rt::Ref<rt::Array>& pureData) {
    data = WebServiceParser::parsVector<ArchiveModel>(rt::Value(pureData));
    // Reads data, so it has to stay after the assignment: until the first reply data is null.
    rt::trace(QStringLiteral("Folders2 : ") + QString::number(data->length()));
}
