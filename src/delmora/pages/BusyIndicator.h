#pragma once
// The turning busy indicator the letter panels show while they wait for the server.
#include "runtime/display/MovieClip.h"

struct BusyIndicator {
    static rt::Ref<rt::MovieClip> make();
};
