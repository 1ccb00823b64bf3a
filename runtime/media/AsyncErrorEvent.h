#pragma once
// An error thrown where nobody could catch it: inside a stream client's callback. The stream
// reports it with this event instead of ending the program.
#include "runtime/core/Error.h"
#include "runtime/media/ErrorEvent.h"

namespace rt {

class AsyncErrorEvent : public ErrorEvent {
    RT_OBJECT("rt.events::AsyncErrorEvent")
public:
    static inline const QString ASYNC_ERROR = QStringLiteral("asyncError");

    AsyncErrorEvent(QString type, bool bubbles = false, bool cancelable = false, QString text = {},
                    QString errorName = {})
        : ErrorEvent(std::move(type), bubbles, cancelable, std::move(text)), errorName(std::move(errorName)) {}

    /// The name of the error that was thrown ("TypeError", ...).
    QString errorName;

    Ref<Event> clone() const override {
        return make<AsyncErrorEvent>(type(), bubbles(), cancelable(), text, errorName);
    }
};

}  // namespace rt
