#pragma once
// The content registry's own dispatcher; it carries the ready event.
#include "runtime/events/EventDispatcher.h"

class ContentEventDispatcher : public rt::EventDispatcher {
    RT_OBJECT("contents::ContentEventDispatcher")
public:
    explicit ContentEventDispatcher(rt::Object* target = nullptr) : rt::EventDispatcher(target) {}
};
