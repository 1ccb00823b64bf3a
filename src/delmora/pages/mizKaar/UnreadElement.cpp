/*
 * Fills one counter in its constructor: the frame is chosen first, then the title field and the
 * number badge are looked up and filled.
 */
#include "UnreadElement.h"

#include <algorithm>

#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "delmora/displayElements/PopNumber.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"

UnreadElement::UnreadElement(const QString& title, unsigned count, unsigned frame)
    : rt::MovieClip(rt::Symbol::of<UnreadElement>()), myTitle(title) {
    stop();
    // With 5 frames, 0 shows frame 1 and 9 shows frame 5.
    gotoAndStop(int(std::clamp<unsigned>(frame, 1, unsigned(totalFrames()))));
    // The clip and the field inside it share one name, hence the two lookups.
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("title_txt"), this))
        titleTF = Obj::get<rt::TextField>(QStringLiteral("title_txt"), holder);
    unReads = Obj::findThisClass<PopNumber>(this);
    if (unReads) unReads->setUp(count, true, false);
    if (titleTF) TextPutter::OnButton(titleTF.get(), title, true, false, false, false, 0, false);
}

RT_REGISTER_CLASS(UnreadElement, "delmora.pages.mizKaar.UnreadElement", "rt.display.MovieClip")
