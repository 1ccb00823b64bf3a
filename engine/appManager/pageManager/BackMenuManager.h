#pragma once
// A back button that slides in with the history: one frame forward per frame tick while the
// history holds more than minHistoryRequired entries, one frame back otherwise. Frame 1 is the
// button hidden, the last frame the button shown.
#include "runtime/display/MovieClip.h"

class BackMenuManager : public rt::MovieClip {
    RT_OBJECT("appManager.pageManager::BackMenuManager")
public:
    BackMenuManager();
    explicit BackMenuManager(const rt::Symbol* art);

    unsigned minHistoryRequired = 1;

    virtual void anim();
};
