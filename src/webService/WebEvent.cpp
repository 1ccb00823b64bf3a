/*
 * Builds the SOAP client's events and clones them, a clone sharing the reply array and the token.
 */
#include "WebEvent.h"

// Bubbles but cannot be cancelled; a null hint is stored as an empty text.
WebEvent::WebEvent(QString type, rt::Ref<rt::Array> pureData, rt::Ref<rt::AsyncToken> token, unsigned connectionProblemCode,
                   QString problemHint)
    : rt::Event(std::move(type), true, false), connectionProblemCode(connectionProblemCode), token(std::move(token)),
      pureData(std::move(pureData)), problemHint(problemHint.isNull() ? QStringLiteral("") : std::move(problemHint)) {}

rt::Ref<rt::Event> WebEvent::clone() const {
    return rt::make<WebEvent>(type(), pureData, token, connectionProblemCode, problemHint);
}
