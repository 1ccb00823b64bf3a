/*
 * Binds the inherited receiver search to the GetReferReceiverContact operation.
 */
#pragma once
// The positions a letter may be referred to.
#include "webService/webCallers/GetReceiverContactReq.h"

class GetReferReceiverContactReq : public GetReceiverContactReq {
    RT_OBJECT("webService.webCallers::GetReferReceiverContactReq")
public:
    // Both flags default to false here, whereas the base class defaults them to true.
    explicit GetReferReceiverContactReq(bool offlineDataIsOK = false, bool justLoadOffline = false)
        : GetReceiverContactReq(QStringLiteral("GetReferReceiverContact"), offlineDataIsOK, justLoadOffline) {}
};
