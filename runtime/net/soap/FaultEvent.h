#pragma once
// The failure of one request (or of loading the service description, then without a token).
#include "runtime/events/Event.h"
#include "runtime/net/soap/AsyncToken.h"
#include "runtime/net/soap/Fault.h"

namespace rt {

class FaultEvent : public Event {
    RT_OBJECT("rt.rpc.events::FaultEvent")
public:
    static inline const QString FAULT = QStringLiteral("fault");

    FaultEvent(QString type, Ref<Fault> fault, Ref<AsyncToken> token)
        : Event(std::move(type), false, true), fault(std::move(fault)), token(std::move(token)) {}

    Ref<Fault> fault;
    Ref<AsyncToken> token;
    QString messageId() const { return token ? token->message()->messageId : QString(); }

    Ref<Event> clone() const override { return make<FaultEvent>(type(), fault, token); }
    /// Holds the fault's text form, so its code, string and detail can be searched for.
    QString toString() const override;
};

}  // namespace rt
