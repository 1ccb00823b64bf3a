#pragma once
// The class of the login manager's one dispatcher.
#include "runtime/events/EventDispatcher.h"

class WebManagerDispatcher : public rt::EventDispatcher {
    RT_OBJECT("webServiceManager::WebManagerDispatcher")
public:
    WebManagerDispatcher() = default;
};
