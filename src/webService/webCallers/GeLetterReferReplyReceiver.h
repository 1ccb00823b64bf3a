#pragma once
// Who a reply to a letter goes to: its sender, or everyone on it. The operation's name is
// spelt as the server spells it.
#include "webService/webCallers/WebServiceCaller.h"

class GeLetterReferReplyReceiver : public WebServiceCaller {
    RT_OBJECT("webService.webCallers::GeLetterReferReplyReceiver")
public:
    explicit GeLetterReferReplyReceiver(bool offlineDataIsOK = true, bool justLoadOffline = false);

    /// Vector of LetterReceiverModel, in the order of the reply; null before the first reply.
    rt::Ref<rt::Vector> data;

    void load(const QString& letterCode, bool replyToAll);

protected:
    void manageData(const rt::Ref<rt::Array>& pureData) override;
};
