#pragma once
// Where a pop-up window publishes that it opened, that it closed and its results; pages listen
// here when the result callback is not enough.
#include "runtime/events/EventDispatcher.h"

class PopMenuDispatcher : public rt::EventDispatcher {
    RT_OBJECT("popForm::PopMenuDispatcher")
public:
    explicit PopMenuDispatcher(rt::Object* target = nullptr) : rt::EventDispatcher(target) {}
};
