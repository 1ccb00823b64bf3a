#pragma once
// The service description has loaded and the web service is ready to send.
#include "runtime/events/Event.h"

namespace rt {

class LoadEvent : public Event {
    RT_OBJECT("rt.rpc.soap::LoadEvent")
public:
    static inline const QString LOAD = QStringLiteral("load");

    LoadEvent(QString type, QString document = {}) : Event(std::move(type)), document(std::move(document)) {}

    /// The description's text as loaded.
    QString document;

    Ref<Event> clone() const override { return make<LoadEvent>(type(), document); }
};

}  // namespace rt
