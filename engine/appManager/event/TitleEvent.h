#pragma once
// A page asks for another title in the title area.
#include "runtime/events/Event.h"

class TitleEvent : public rt::Event {
    RT_OBJECT("appManager.event::TitleEvent")
public:
    static inline const QString CHANGE_TITLE = QStringLiteral("CHANGE_TITLE");

    explicit TitleEvent(QString title) : rt::Event(CHANGE_TITLE, true, false), title(std::move(title)) {}

    QString title;

    rt::Ref<rt::Event> clone() const override { return rt::make<TitleEvent>(title); }
};
