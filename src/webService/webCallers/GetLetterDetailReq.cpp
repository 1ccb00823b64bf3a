/*
 * Fetches a whole letter by its code and leaves the unpacking of the reply to LetterRecord.
 */
#include "webService/webCallers/GetLetterDetailReq.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"
#include "webService/webCallers/LetterRecord.h"

GetLetterDetailReq::GetLetterDetailReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("GetLetterDetail"), offlineDataIsOK, justLoadOffline) {}

void GetLetterDetailReq::load(const QString& letterCode) {
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                rt::Value(letterCode)});
}

void GetLetterDetailReq::manageData(const rt::Ref<rt::Array>& pureData) {
    data = LetterRecord::read(pureData);
    // Letter may be null, and then nothing is traced; data itself is used unchecked, so
    // LetterRecord::read has to return a record.
    if (data->Letter) rt::trace(QStringLiteral("Loader letter Type is : ") + data->Letter->LetterDraftTypeKind.toString());
}
