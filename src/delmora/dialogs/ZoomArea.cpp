/*
 * Assembles the holder for a zoomable picture: frame at the back, then the picture with its mask,
 * then the hint on top. Everything is placed around x = 0, and the same rectangle serves as mask
 * and as zoom area. Callers pass a width through fitWidth first, so the area stays within the
 * window's column.
 */
#include "delmora/dialogs/ZoomArea.h"

#include <algorithm>

#include "PopMenu1.h"
#include "Tolvar/myMultiTouch/zoomer2.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Rectangle.h"
#include "runtime/display/Sprite.h"
#include "runtime/system/ClassRegistry.h"

double ZoomArea::fitWidth(double wanted) {
    rt::Ref<PopMenu1> window = PopMenu1::ME1.lock();
    // Without a laid-out window there is no column to measure, and the wanted width stands. With a
    // column of 640, 900 becomes 640 and 500 stays 500.
    if (!window || !window->myContent || !window->myContent->maxAreaMC) return wanted;
    return std::min(wanted, window->myContent->maxAreaMC->width());
}

namespace {
rt::Ref<rt::DisplayObject> art(const char* className) {
    return rt::ClassRegistry::create(QLatin1String(className)).cast<rt::DisplayObject>();
}
}  // namespace

rt::Ref<MovieClipDynamic> ZoomArea::hold(rt::Sprite* picture, double width, double height) {
    auto holder = rt::make<MovieClipDynamic>(0, height);
    if (auto frame = art("ZoomAreaFrame")) {
        frame->setX(-width / 2);
        frame->setWidth(width);
        frame->setHeight(height);
        holder->addChild(frame.get());
    }
    picture->setX(-width / 2);
    picture->setY(0);
    auto mask = rt::make<rt::Sprite>();
    mask->graphics()->beginFill(0x000000, 1);
    // The mask is a sibling of the picture, so it starts at the picture's x: for width 640 it
    // spans -320 to 320.
    mask->graphics()->drawRect(picture->x(), 0, width, height);
    mask->graphics()->endFill();
    holder->addChild(picture);
    holder->addChild(mask.get());
    picture->setMask(mask.get());
    if (auto hint = art("ZoomAreaHint")) {
        hint->setX(-width / 2 + 44);
        hint->setY(height - 44);
        holder->addChild(hint.get());
    }
    // The pinch zoom listens on the stage of what it zooms: the picture is registered whenever it
    // comes on the stage (the window shows it after this), and forgotten when it leaves.
    const rt::Rectangle area(picture->x(), 0, width, height);
    picture->addEventListener(rt::Event::ADDED_TO_STAGE, [picture, area](rt::Event& e) {
        if (e.target() == picture) zoomer2::zoomAct(picture, area);
    });
    if (picture->stage()) zoomer2::zoomAct(picture, area);
    return holder;
}
