#pragma once
// The decoded reply of one request, with the token that send() returned for it.
#include "runtime/events/Event.h"
#include "runtime/net/soap/AsyncToken.h"

namespace rt {

class ResultEvent : public Event {
    RT_OBJECT("rt.rpc.events::ResultEvent")
public:
    static inline const QString RESULT = QStringLiteral("result");

    ResultEvent(QString type, Value result, Ref<AsyncToken> token)
        : Event(std::move(type), false, true), result(std::move(result)), token(std::move(token)) {}

    Value result;
    Ref<AsyncToken> token;

    Ref<Event> clone() const override { return make<ResultEvent>(type(), result, token); }
    QString toString() const override;
};

}  // namespace rt
