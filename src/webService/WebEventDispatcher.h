#pragma once
// The class of the SOAP client's one shared dispatcher.
#include "runtime/events/EventDispatcher.h"

class WebEventDispatcher : public rt::EventDispatcher {
    RT_OBJECT("webService::WebEventDispatcher")
public:
    WebEventDispatcher() = default;
};
