#pragma once
// A page holds page changes until it agrees (PREVENT_PAGE_CHANGING, with its approval function
// and itself), releases them (LET_PAGE_CHANGE), or has finished coming in (PAGE_ANIMATION_READY).
#include "runtime/core/Function.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"

class PageControllEvent : public rt::Event {
    RT_OBJECT("appManager.event::PageControllEvent")
public:
    static inline const QString PAGE_ANIMATION_READY = QStringLiteral("PAGE_ANIMATION_READY");
    static inline const QString PREVENT_PAGE_CHANGING = QStringLiteral("PREVENT_PAGE_CHANGING");
    static inline const QString LET_PAGE_CHANGE = QStringLiteral("LET_PAGE_CHANGE");

    explicit PageControllEvent(QString type, rt::Ref<rt::Function> permitionReceiver = nullptr,
                               rt::Ref<rt::DisplayObject> preventerPage = nullptr)
        : rt::Event(std::move(type), true, false), permitionReceiver(std::move(permitionReceiver)),
          preventerPage(std::move(preventerPage)) {}

    rt::Ref<rt::Function> permitionReceiver;
    rt::Ref<rt::DisplayObject> preventerPage;

    rt::Ref<rt::Event> clone() const override { return rt::make<PageControllEvent>(type(), permitionReceiver, preventerPage); }
};
