/*
 * Ties a clip's animation to its visibility: the setVisible override starts or stops its own and
 * nested timelines before the base class shows or hides it.
 */
#include "delmora/displayElements/PreLoaderDM.h"

#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

PreLoaderDM::PreLoaderDM() : PreLoaderDM(rt::Symbol::of<PreLoaderDM>()) {}

PreLoaderDM::PreLoaderDM(const rt::Symbol* art) : rt::MovieClip(art) {}

void PreLoaderDM::setVisible(bool visible) {
    if (visible) {
        Obj::playAll(this);
    } else {
        Obj::stopAll(this);
        stop();
    }
    rt::MovieClip::setVisible(visible);
}

RT_REGISTER_CLASS(PreLoaderDM, "delmora.displayElements.PreLoaderDM", "rt.display.MovieClip")
