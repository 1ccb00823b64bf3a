#pragma once
// A picture given as bytes, fitted and centred in a rectangle (enlarged when smaller), masked to
// it, and zoomable and movable with the fingers. The letter composer shows picture pages with it.
// Bytes that are not a picture leave it empty; nothing in them is ever run.
//
//   auto show = rt::make<ImageShow>();
//   show->setUp(rt::Rectangle(0, 0, 600, 400));
//   show->loadImage(jpeg);   // again: the new picture replaces the former
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"

namespace rt {
class ByteArray;
class Event;
class Loader;
}  // namespace rt

class ImageShow : public rt::Sprite {
    RT_OBJECT("delmora.displayElements::ImageShow")
public:
    ImageShow();
    ~ImageShow() override;

    /// The area's size; the owner places the element.
    void setUp(const rt::Rectangle& area);
    void loadImage(const rt::Ref<rt::ByteArray>& bytes);

    rt::Ref<rt::MovieClip> imageContainer;
    rt::Ref<rt::Sprite> imageMask;
    rt::Rectangle myRect;
    rt::Ref<rt::Loader> imageLoader;

private:
    void imageIsReady();
    void zoomOnStage();
    void unLoad();
};
