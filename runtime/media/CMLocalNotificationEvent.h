#pragma once
// A local notification reached the application: it fired while the application was in front
// (LOCAL_NOTIFICATION_RECEIVED), or the user opened the application from it
// (RESUMED_FROM_LOCAL_NOTIFICATION). `extra` is the value it was scheduled with, as it was given.
#include "runtime/events/Event.h"

namespace rt {

class CMLocalNotificationEvent : public Event {
    RT_OBJECT("rt.ext::CMLocalNotificationEvent")
public:
    static inline const QString LOCAL_NOTIFICATION_RECEIVED = QStringLiteral("localNotificationReceived");
    static inline const QString RESUMED_FROM_LOCAL_NOTIFICATION = QStringLiteral("resumedFromLocalNotification");

    CMLocalNotificationEvent(QString type, bool bubbles = false, bool cancelable = false, Value extra = {}, int id = 0)
        : Event(std::move(type), bubbles, cancelable), extra(std::move(extra)), id(id) {}

    Value extra;
    int id;

    Ref<Event> clone() const override {
        return make<CMLocalNotificationEvent>(type(), bubbles(), cancelable(), extra, id);
    }
};

}  // namespace rt
