/*
 * Leaves both building the arguments and reading the reply to LetterRecord; an exception thrown
 * while reading is caught by the base and reported as a failed request.
 */
#include "webService/webCallers/SendLetterReq.h"

#include "webService/webCallers/LetterRecord.h"

SendLetterReq::SendLetterReq(bool offlineDataIsOK, bool justLoadOffline)
    : WebServiceCaller(QStringLiteral("SendLetter"), offlineDataIsOK, justLoadOffline) {}

void SendLetterReq::load(const rt::Ref<LetterDetailModel>& letter, bool first, bool followUp) {
    loadParams(LetterRecord::requestArguments(letter, first, followUp));
}

void SendLetterReq::manageData(const rt::Ref<rt::Array>& pureData) { data = LetterRecord::read(pureData); }
