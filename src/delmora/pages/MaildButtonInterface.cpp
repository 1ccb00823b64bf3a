/*
 * Passes the names of three child clips, each with its key, to SwipeStripArt::draw during
 * construction, so the bitmap is set before export_ can be called. export_ makes its picture from
 * that stored bitmap and leaves the clip unchanged.
 */
#include "delmora/pages/MaildButtonInterface.h"

#include "delmora/pages/SwipeStripArt.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"

MaildButtonInterface::MaildButtonInterface() : MaildButtonInterface(rt::Symbol::of<MaildButtonInterface>()) {}

MaildButtonInterface::MaildButtonInterface(const rt::Symbol* art) : rt::MovieClip(art) {
    myBitmapData = SwipeStripArt::draw(this, {{"fast_refer_mc", "fast_refer"}, {"refer_mc", "erja"}, {"more_mc", "more"}});
}

rt::Ref<rt::Bitmap> MaildButtonInterface::export_() const { return SwipeStripArt::picture(myBitmapData.get()); }

RT_REGISTER_CLASS(MaildButtonInterface, "delmora.pages.MaildButtonInterface", "rt.display.MovieClip")
