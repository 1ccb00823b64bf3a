#pragma once
#include "runtime/events/Event.h"
#include "runtime/storage/SQLError.h"

namespace rt {

/// An asynchronous database operation failed; nobody listening means nobody hears of it.
class SQLErrorEvent : public Event {
    RT_OBJECT("rt.events::SQLErrorEvent")
public:
    static inline const QString ERROR = QStringLiteral("error");
    SQLErrorEvent(QString type, SQLError error) : Event(std::move(type)), error_(std::move(error)) {}
    const SQLError& error() const { return error_; }
    Ref<Event> clone() const override { return make<SQLErrorEvent>(type(), error_); }
    QString toString() const override {
        return formatToString(shortClassName(), {QStringLiteral("error=\"%1\"").arg(error_.toString())});
    }

private:
    SQLError error_;
};

}  // namespace rt
