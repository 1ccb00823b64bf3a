#pragma once
// The people and positions a new letter may be addressed to.
#include "webService/webCallers/GetReceiverContactReq.h"

class GetLetterReceiverContactReq : public GetReceiverContactReq {
    RT_OBJECT("webService.webCallers::GetLetterReceiverContactReq")
public:
    explicit GetLetterReceiverContactReq(bool offlineDataIsOK = true, bool justLoadOffline = true)
        : GetReceiverContactReq(QStringLiteral("GetLetterReceiverContact"), offlineDataIsOK, justLoadOffline) {}
};
