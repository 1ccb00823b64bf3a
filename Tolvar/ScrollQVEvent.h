#pragma once
// The events nested scrollers send each other to decide which of them takes a gesture. Each
// carries the free-axis flags of the scroller that sent it.
#include "runtime/events/Event.h"

class ScrollQVEvent : public rt::Event {
    RT_OBJECT("ScrollQVEvent")
public:
    /// A pressed scroller that has not taken the gesture yet, on every step: enclosing scrollers
    /// tracking the same press give way unless both axes differ.
    static inline const QString TRY_TO_SCROLL = QStringLiteral("TRY_TO_SCROLL");
    /// A scroller that took the gesture, to every container inside its content: lock till mouse-up.
    static inline const QString YOU_ARE_SCROLLING_FROM_YOUR_PARENT = QStringLiteral("YOU_ARE_SCROLLING_FROM_YOUR_PARENT");

    explicit ScrollQVEvent(QString type, bool bubbles = false, bool cancelable = false,
                           bool freeScrollOnTarget_TD = false, bool freeScrollOnTarget_LR = false)
        : rt::Event(std::move(type), bubbles, cancelable), freeScrollOnTarget_TD(freeScrollOnTarget_TD),
          freeScrollOnTarget_LR(freeScrollOnTarget_LR) {}

    bool freeScrollOnTarget_TD;
    bool freeScrollOnTarget_LR;

    rt::Ref<rt::Event> clone() const override {
        return rt::make<ScrollQVEvent>(type(), bubbles(), cancelable(), freeScrollOnTarget_TD, freeScrollOnTarget_LR);
    }
};
