/*
 * Fetches the referral types of one box and reads them into Folder records.
 */
#include "webService/webCallers/GetLetterReferTypeReq.h"

#include "webService/WebServiceParser.h"
#include "webService/myWebService.h"
#include "webService/types/Folder.h"

GetLetterReferTypeReq::GetLetterReferTypeReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterReferType"), offlineDataIsOK, justLoadOffline) {}

void GetLetterReferTypeReq::load(const QString& folderKind) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(folderKind)});
}

void GetLetterReferTypeReq::manageData(const rt::Ref<rt::Array>& pureData) {
    // Folder also serves GetEmployeePositionFolderReq, so a change to that type's parsing touches
    // both lists.
    data = WebServiceParser::parsVector<Folder>(rt::Value(pureData));
}
