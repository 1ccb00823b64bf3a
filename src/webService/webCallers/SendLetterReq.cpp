#include "webService/webCallers/SendLetterReq.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"
#include "webService/webCallers/LetterRecord.h"

SendLetterReq::SendLetterReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SendLetter"), offlineDataIsOK, justLoadOffline) {}

void SendLetterReq::load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp) {
    const bool hasLetter = letter && letter->Letter;
    rt::trace(QStringLiteral("Letter draft type : ") + (hasLetter ? letter->Letter->LetterDraftTypeKind.toString() : QStringLiteral("none")));
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                letter ? LetterRecord::forSending(*letter) : rt::Value::null(),
                rt::Value(first),
                rt::Value(followUp)});
}

void SendLetterReq::manageData(const rt::Ref<rt::Array>& pureData) { data = LetterRecord::read(pureData); }
