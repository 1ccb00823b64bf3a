#pragma once
// Shared pieces of the video view tests: made clips of a chosen length, a stage, a sprite that
// covers a point as a pop-up would, and the events a view sends, in order.
#include <QColor>
#include <QStringList>

#include "support/MediaFixtures.h"
#include "support/TestEnv.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/time/Clock.h"
#include "videoShow/VideoEvents.h"

namespace videotest {

/// A clip of `seconds` at two frames a second, `width` × `height`, red then blue.
inline QString clip(const QString& name, int seconds, int width = 64, int height = 48) {
    return mediatest::writeFile(name, mediatest::mjpegAvi(width, height, 2, seconds * 2, [seconds](int f) {
        return f < seconds ? QColor(220, 30, 30) : QColor(30, 30, 220);
    }));
}

inline rt::Ref<rt::Stage> stage(int w = 768, int h = 1024) {
    auto s = rt::make<rt::Stage>();
    s->setScreenSize(w, h);
    s->setDesignSize(w, h);
    return s;
}

/// A mouse-enabled sprite over the rectangle, as an opened pop-up lies over the screen.
inline rt::Ref<rt::Sprite> cover(double x, double y, double w, double h) {
    auto s = rt::make<rt::Sprite>();
    s->graphics()->beginFill(0x203040);
    s->graphics()->drawRect(x, y, w, h);
    s->graphics()->endFill();
    return s;
}

/// The video events a dispatcher sends, as "TYPE true|false".
struct EventLog {
    QStringList log;
    void listen(rt::EventDispatcher& d) {
        for (const QString& type : {VideoEvents::VIDEO_LOADED, VideoEvents::VIDEO_NOT_FOUND, VideoEvents::VIDEO_STATUS_CHANGED})
            d.addEventListener(type, [this](rt::Event& e) {
                log << e.type() + (static_cast<VideoEvents&>(e).statusPlay ? QStringLiteral(" true") : QStringLiteral(" false"));
            });
    }
    bool saw(const QString& entry) const { return log.contains(entry); }
};

/// Pumps the event loop while the virtual clock turns, until `done`.
inline bool waitFor(const std::function<bool()>& done, int ms = 8000) {
    return testenv::pumpUntil([&] {
        rt::Clock::advance(1);
        return done();
    }, ms);
}

}  // namespace videotest
