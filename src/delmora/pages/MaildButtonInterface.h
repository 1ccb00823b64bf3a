#pragma once
// The strip a right swipe uncovers under a letter row: fast referral, refer and more, in thirds of
// its 436 units from the left. Drawn once into a bitmap that every row shows.
#include "runtime/display/MovieClip.h"

namespace rt {
class Bitmap;
class BitmapData;
}  // namespace rt

class MaildButtonInterface : public rt::MovieClip {
    RT_OBJECT("delmora.pages::MaildButtonInterface")
public:
    MaildButtonInterface();
    explicit MaildButtonInterface(const rt::Symbol* art);

    /// A new smoothed picture of the one drawing.
    rt::Ref<rt::Bitmap> export_() const;

    rt::Ref<rt::BitmapData> myBitmapData;
};
