#pragma once
// Shared pieces of the display-utility tests: stages, filled sprites and named clips, and the
// virtual clock moved by whole frames.
#include <gtest/gtest.h>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"

namespace utilstest {

/// A stage whose screen and design size are both `w` × `h`.
inline rt::Ref<rt::Stage> makeStage(int w = 400, int h = 600) {
    auto stage = rt::make<rt::Stage>();
    stage->setScreenSize(w, h);
    stage->setDesignSize(w, h);
    return stage;
}

/// A sprite (or any Sprite subclass) with a filled rectangle of its own at (x, y).
template <class T = rt::Sprite>
inline rt::Ref<T> box(double x, double y, double w, double h, const QString& name = {}, uint32_t color = 0x3070C0) {
    auto s = rt::make<T>();
    s->graphics()->beginFill(color);
    s->graphics()->drawRect(0, 0, w, h);
    s->graphics()->endFill();
    s->setX(x);
    s->setY(y);
    if (!name.isNull()) s->setName(name);
    return s;
}

/// A named movie clip without content.
inline rt::Ref<rt::MovieClip> clip(const QString& name = {}) {
    auto c = rt::make<rt::MovieClip>();
    if (!name.isNull()) c->setName(name);
    return c;
}

/// The duration of one frame at the current frame rate.
inline double frameTime() { return 1000.0 / rt::Clock::frameRate(); }

/// Runs exactly `n` frame ticks (and every timer due on the way); the clock stops within a
/// millisecond after the last one.
inline void frames(int n = 1) {
    const quint64 target = rt::Clock::frameCount() + quint64(n);
    while (rt::Clock::frameCount() < target) rt::Clock::advance(1);
}

}  // namespace utilstest
