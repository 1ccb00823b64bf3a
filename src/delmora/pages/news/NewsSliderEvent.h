#pragma once
// An announcement was chosen on the banner's dot row, by the row's own rotation or by a finger
// over a dot. It always bubbles, so the banner hears a dot's choice through the row.
#include "runtime/events/Event.h"

class NewsSliderEvent : public rt::Event {
    RT_OBJECT("delmora.pages.news::NewsSliderEvent")
public:
    static inline const QString ITEM_SELECTED = QStringLiteral("ITEM_SELECTED");

    NewsSliderEvent(QString type, unsigned itemIndex) : rt::Event(std::move(type), true, false), itemIndex(itemIndex) {}
    rt::Ref<rt::Event> clone() const override { return rt::make<NewsSliderEvent>(type(), itemIndex); }

    unsigned itemIndex;
};
