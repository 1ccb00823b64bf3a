#pragma once
// The dispatcher on which listeners of the stage manager's size events register.
#include "runtime/events/EventDispatcher.h"

class StageEventDispatcher : public rt::EventDispatcher {
    RT_OBJECT("stageManager::StageEventDispatcher")
};
