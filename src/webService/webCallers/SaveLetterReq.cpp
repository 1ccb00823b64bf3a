/*
 * Leaves both conversions to LetterRecord: requestArguments builds the request, and read turns the
 * reply into a new letter.
 */
#include "webService/webCallers/SaveLetterReq.h"

#include "webService/webCallers/LetterRecord.h"

SaveLetterReq::SaveLetterReq()
    : WebServiceCaller(QStringLiteral("SaveLetter"), false, false) {}

void SaveLetterReq::load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp) {
    loadParams(LetterRecord::requestArguments(letter, first, followUp));
}

// If read throws, data keeps its previous letter.
void SaveLetterReq::manageData(const rt::Ref<rt::Array>& pureData) { data = LetterRecord::read(pureData); }
