/*
 * Builds its bitmap from two child clips, each named with a key, as part of construction. export_
 * is const and works from the stored bitmap, so it can be called as often as pictures are needed
 * without drawing again.
 */
#include "delmora/pages/MainButtonInterface2.h"

#include "delmora/pages/SwipeStripArt.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"

MainButtonInterface2::MainButtonInterface2() : MainButtonInterface2(rt::Symbol::of<MainButtonInterface2>()) {}

MainButtonInterface2::MainButtonInterface2(const rt::Symbol* art) : rt::MovieClip(art) {
    myBitmapData = SwipeStripArt::draw(this, {{"fast_archive_mc", "fast_archive"}, {"fast_sign_mc", "fast_sign"}});
}

rt::Ref<rt::Bitmap> MainButtonInterface2::export_() const { return SwipeStripArt::picture(myBitmapData.get()); }

RT_REGISTER_CLASS(MainButtonInterface2, "delmora.pages.MainButtonInterface2", "rt.display.MovieClip")
