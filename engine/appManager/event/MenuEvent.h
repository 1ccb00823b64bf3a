/*
 * Carries a menu clip with the news of its coming or going; the root stores it on MENU_READY and
 * forgets it on MENU_DELETED.
 */
#pragma once
// A top menu appeared (MENU_READY, with the menu clip) or went away (MENU_DELETED).
#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"

class MenuEvent : public rt::Event {
    RT_OBJECT("appManager.event::MenuEvent")
public:
    static inline const QString MENU_READY = QStringLiteral("MENU_READY");
    static inline const QString MENU_DELETED = QStringLiteral("MENU_DELETED");

    // Bubbling is off by default, so an event dispatched on a nested clip reaches the root's
    // listeners only with bubbles set.
    MenuEvent(QString type, rt::Ref<rt::DisplayObject> menuTarget, bool bubbles = false)
        : rt::Event(std::move(type), bubbles, false), menuTarget(std::move(menuTarget)) {}

    rt::Ref<rt::DisplayObject> menuTarget;

    rt::Ref<rt::Event> clone() const override { return rt::make<MenuEvent>(type(), menuTarget, bubbles()); }
};
