#pragma once
// The busy indicator of pages, lists and dialogs: a looping spinner whose art may hold nested
// animated clips. It animates exactly while it is visible: showing it plays its timeline and every
// nested clip, hiding it stops them all, so a hidden indicator costs no frame work.
//
//   auto busy = rt::make<PreLoaderDM>();
//   busy->setVisible(false);   // stopped until the next wait
#include "runtime/display/MovieClip.h"

class PreLoaderDM : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::PreLoaderDM")
public:
    PreLoaderDM();
    explicit PreLoaderDM(const rt::Symbol* art);

    void setVisible(bool visible) override;
};
