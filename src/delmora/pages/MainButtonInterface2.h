#pragma once
// The strip a left swipe uncovers under a letter row: fast archive and fast signature, meeting 218
// units from its right edge. Drawn once into a bitmap that every row shows.
#include "runtime/display/MovieClip.h"

namespace rt {
class Bitmap;
class BitmapData;
}  // namespace rt

class MainButtonInterface2 : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MainButtonInterface2")
public:
    MainButtonInterface2();
    explicit MainButtonInterface2(const rt::Symbol* art);

    /// A new smoothed picture of the one drawing.
    rt::Ref<rt::Bitmap> export_() const;

    rt::Ref<rt::BitmapData> myBitmapData;
};
