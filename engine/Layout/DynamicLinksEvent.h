#pragma once
// The event type names of the list: an item whose height changed asks the list to stack its
// items again (bubbling), and a released pull asks the page to reload. Plain events carry them.
#include "runtime/events/Event.h"

class DynamicLinksEvent : public rt::Event {
    RT_OBJECT("Layout::DynamicLinksEvent")
public:
    static inline const QString UPDATE_LINKS_POSITION = QStringLiteral("UPDATE_LINKS_POSITION");
    static inline const QString RELOAD_REQUIRED = QStringLiteral("RELOAD_REQUIRED");

    explicit DynamicLinksEvent(QString type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}
};
