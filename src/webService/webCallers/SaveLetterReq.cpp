#include "webService/webCallers/SaveLetterReq.h"

#include "runtime/system/Log.h"
#include "webService/myWebService.h"
#include "webService/webCallers/LetterRecord.h"

SaveLetterReq::SaveLetterReq()
    : WebServiceCaller(QStringLiteral("SaveLetter"), false, false) {}

void SaveLetterReq::load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp) {
    const bool hasLetter = letter && letter->Letter;
    rt::trace(QStringLiteral("Letter draft type : ") + (hasLetter ? letter->Letter->LetterDraftTypeKind.toString() : QStringLiteral("none")));
    loadParams({rt::Value(myWebService::ticket()),
                rt::Value(myWebService::employeePositionId()),
                letter ? LetterRecord::forSending(*letter) : rt::Value::null(),
                rt::Value(first),
                rt::Value(followUp)});
}

void SaveLetterReq::manageData(const rt::Ref<rt::Array>& pureData) { data = LetterRecord::read(pureData); }
