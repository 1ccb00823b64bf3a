#include "Capture.h"

#include <QSize>
#include <cmath>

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

namespace {

// The screen's size in whole pixels; empty before set-up.
QSize pictureSize() {
    const int width = std::isnan(Capture::w) ? 0 : int(Capture::w);
    const int height = std::isnan(Capture::h) ? 0 : int(Capture::h);
    if (!Capture::myStage || width <= 0 || height <= 0) return QSize();
    return QSize(width, height);
}

// An opaque picture of that size, white: `reuse` when it fits (cleared unless `covered`, when
// what is drawn next covers it whole), a new one otherwise.
rt::Ref<rt::BitmapData> whitePicture(QSize size, rt::BitmapData* reuse, bool covered = false) {
    // A picture of the screen's size is a few megabytes: drawing over the last one spares making
    // (and clearing) a new one at every opening.
    rt::Ref<rt::BitmapData> picture(reuse);
    if (picture && picture->width() == size.width() && picture->height() == size.height() && !picture->transparent()) {
        if (!covered) picture->fillRect(picture->rect(), 0xFFFFFF);
    } else {
        picture = rt::make<rt::BitmapData>(size.width(), size.height(), false, 0xFFFFFF);
    }
    return picture;
}

// Draws the stage without the two pop-up windows into `picture`, through `matrix`.
void drawStage(rt::BitmapData& picture, const rt::Matrix& matrix) {
    const rt::Ref<PopMenu> windows[2] = {PopMenu1::ME1.lock(), PopMenu2::ME2.lock()};
    for (const auto& window : windows)
        if (window) window->setAlpha(0);
    picture.draw(Capture::myStage.get(), matrix);
    for (const auto& window : windows)
        if (window) window->setAlpha(1);
}

// The faded picture is drawn and blurred at this fraction of the screen's size, where both cost
// a sixteenth, and then scaled up: under a blur that wide the lost detail does not show.
constexpr int reduced = 4;
constexpr double blur = 15;

}  // namespace

rt::Ref<rt::BitmapData> Capture::captueStage(rt::BitmapData* reuse) {
    const QSize size = pictureSize();
    if (size.isEmpty()) return nullptr;
    auto picture = whitePicture(size, reuse);
    drawStage(*picture, captureMatrix);
    return picture;
}

rt::Ref<rt::BitmapData> Capture::fadeStage(rt::BitmapData* reuse) {
    const QSize size = pictureSize();
    if (size.isEmpty()) return nullptr;
    const QSize small((size.width() + reduced - 1) / reduced, (size.height() + reduced - 1) / reduced);
    // Opaque white, in the format the blur works in: the blur of a picture in another format
    // converts it to a new picture and back, which costs more than the blur.
    auto sketch = rt::make<rt::BitmapData>(small.width(), small.height(), true, 0xFFFFFFFF);
    rt::Matrix toSketch = captureMatrix;
    toSketch.scale(1.0 / reduced, 1.0 / reduced);
    drawStage(*sketch, toSketch);
    auto soften = rt::make<rt::BlurFilter>(blur / reduced, blur / reduced, 1);
    sketch->applyFilter(sketch.get(), sketch->rect(), rt::Point(0, 0), soften.get());
    auto picture = whitePicture(size, reuse, true);
    picture->draw(sketch.get(), rt::Matrix(reduced, 0, 0, reduced, 0, 0), std::nullopt, QString(), std::nullopt, true);
    return picture;
}
