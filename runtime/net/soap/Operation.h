#pragma once
// One operation of a web service. send() encodes the positional `arguments` into a request,
// posts it and answers a token; exactly one "result" (ResultEvent) or "fault" (FaultEvent)
// follows for it on this operation, never from inside send(), carrying that token. Several calls
// may be in flight at once; cancel(messageId) drops one, and nothing is heard of it afterwards.
//
// A name the description does not know is accepted here and faults when sent. Calls sent before
// the description has loaded wait for it, and fault if it does not load.
#include <memory>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/soap/AsyncToken.h"
#include "runtime/net/soap/Fault.h"

namespace rt {

class WebService;

class Operation : public EventDispatcher {
    RT_OBJECT("rt.rpc.soap::Operation")
public:
    Operation(WebService* service, QString name);
    ~Operation() override;

    const QString& name() const { return name_; }
    WebService* service() const;

    /// The positional arguments of the next send(): an Array (the first item fills the first
    /// parameter, and so on) or a single value.
    Value arguments;

    Ref<AsyncToken> send();
    /// Sends with these arguments instead of `arguments`.
    Ref<AsyncToken> send(const Args& args);
    /// Drops the call with this message id (the most recent call for an empty id); unknown ids
    /// are ignored. Answers the dropped call's token, or null.
    Ref<AsyncToken> cancel(const QString& messageId = {});

private:
    friend class WebService;
    struct Call;
    void descriptionReady();
    void descriptionFailed(const QString& why, Fault::Kind kind);
    void transmit(Call& call);
    void replied(const QString& messageId);
    void faultLater(const QString& messageId, Ref<Fault> fault);
    std::unique_ptr<Call> take(const QString& messageId);
    void deliverFault(Ref<AsyncToken> token, Ref<Fault> fault);

    WeakRef<WebService> service_;
    QString name_;
    std::vector<std::unique_ptr<Call>> calls_;
};

}  // namespace rt
