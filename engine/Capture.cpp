#include "Capture.h"

#include "PopMenu1.h"
#include "PopMenu2.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BlurFilter.h"
#include "runtime/display/Stage.h"

rt::Ref<rt::Stage> Capture::myStage;
rt::Matrix Capture::captureMatrix;

void Capture::setUp(rt::Stage* stage, double Ow, double Oh, double w, double h) {
    myStage = stage;
    Capture::Ow = Ow;
    Capture::Oh = Oh;
    Capture::w = w;
    Capture::h = h;
    captureMatrix = rt::Matrix();
    captureMatrix.translate((w - Ow) / 2, (h - Oh) / 2);
}

rt::Ref<rt::BitmapData> Capture::captueStage(rt::BitmapData* reuse) {
    // Before set-up there is no size to draw at, and no picture.
    const int width = std::isnan(w) ? 0 : int(w);
    const int height = std::isnan(h) ? 0 : int(h);
    if (!myStage || width <= 0 || height <= 0) return nullptr;
    // A picture of the screen's size is a few megabytes: drawing over the last one spares making
    // (and clearing) a new one at every opening.
    rt::Ref<rt::BitmapData> picture(reuse);
    if (picture && picture->width() == width && picture->height() == height && !picture->transparent())
        picture->fillRect(picture->rect(), 0xFFFFFF);
    else
        picture = rt::make<rt::BitmapData>(width, height, false, 0xFFFFFF);
    const rt::Ref<PopMenu> windows[2] = {PopMenu1::ME1.lock(), PopMenu2::ME2.lock()};
    for (const auto& window : windows)
        if (window) window->setAlpha(0);
    picture->draw(myStage.get(), captureMatrix);
    for (const auto& window : windows)
        if (window) window->setAlpha(1);
    return picture;
}

rt::Ref<rt::BitmapData> Capture::fadeStage(rt::BitmapData* reuse) {
    auto picture = captueStage(reuse);
    if (!picture) return nullptr;
    auto blur = rt::make<rt::BlurFilter>(15, 15, 1);
    picture->applyFilter(picture.get(), picture->rect(), rt::Point(0, 0), blur.get());
    return picture;
}
