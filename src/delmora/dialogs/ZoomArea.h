#pragma once
// The place of a zoomable picture in the large window: a framed area on the window's column, the
// picture masked to it and registered for pinch zoom and pan, so a picture zoomed in never spills
// over the window. The file preview and the image viewer both show their pictures this way.
//
//   auto holder = ZoomArea::hold(picture.get(), ZoomArea::fitWidth(900), 450);
//   PopMenu1::popUp(title, nullptr, rt::make<PopMenuContent>(u""_qs, nullptr, buttons, holder));
#include "delmora/displayElements/MovieClipDynamic.h"

namespace rt {
class Sprite;
}

class ZoomArea {
public:
    /// The wanted width, narrowed to the large window's column where that is narrower.
    static double fitWidth(double wanted);
    /// A holder that reports the area's height and no width (the window centres it on its column),
    /// with the frame, the picture placed at the area's left edge and its mask; the picture is
    /// registered for zooming within the area.
    static rt::Ref<MovieClipDynamic> hold(rt::Sprite* picture, double width, double height);
};
