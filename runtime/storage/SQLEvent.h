/*
 * Tells listeners which operation finished through the event type alone; after RESULT the rows are
 * read from the statement's getResult().
 */
#pragma once
// Completion of an asynchronous database operation, delivered on the main thread.
#include "runtime/events/Event.h"

namespace rt {

class SQLEvent : public Event {
    RT_OBJECT("rt.events::SQLEvent")
public:
    using Event::Event;
    static inline const QString OPEN = QStringLiteral("open");
    static inline const QString RESULT = QStringLiteral("result");
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString BEGIN = QStringLiteral("begin");
    static inline const QString COMMIT = QStringLiteral("commit");
    static inline const QString ROLLBACK = QStringLiteral("rollback");
    // Rebuilds the event from its three base properties, so a field added to this class must be
    // passed on here too.
    Ref<Event> clone() const override { return make<SQLEvent>(type(), bubbles(), cancelable()); }
};

}  // namespace rt
