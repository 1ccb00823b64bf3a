#pragma once
// The content registry's ready event; the application root also dispatches it on the stage at
// start-up, where the side menu builds itself on it.
#include "runtime/events/Event.h"

class ContentsEvent : public rt::Event {
    RT_OBJECT("contents::ContentsEvent")
public:
    static inline const QString CONTENT_READY_EVENT = QStringLiteral("contentsAreReady");

    explicit ContentsEvent(QString type = CONTENT_READY_EVENT) : rt::Event(std::move(type), false, false) {}
    rt::Ref<rt::Event> clone() const override { return rt::make<ContentsEvent>(type()); }
};
