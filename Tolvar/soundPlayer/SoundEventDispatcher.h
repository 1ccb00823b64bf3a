#pragma once
// The sound player's own dispatcher: every sound event is sent on it as well as on the stage.
#include "runtime/events/EventDispatcher.h"

class SoundEventDispatcher : public rt::EventDispatcher {
    RT_OBJECT("soundPlayer::SoundEventDispatcher")
};
