#pragma once
// The media viewer on the shipped art, on a stage of its own: pictures, panoramas and clips the
// tests make themselves, items for them, and the frames, taps and swipes that drive it. The area
// is 640 × 904, so the displays get 640 × 800 under the 104-unit banner.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "Tolvar/myMultiTouch/MouseDrag.h"
#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/time/Clock.h"
#include "support/LiveObjectCheck.h"
#include "support/MediaFixtures.h"
#include "support/QStringPrinter.h"
#include "support/RootTestSupport.h"
#include "support/TestEnv.h"

namespace viewertest {

/// A picture file of that size: the left half `left`, the right half `right`.
inline QString picture(const QString& name, int w, int h, QColor left = QColor(200, 40, 40),
                       QColor right = QColor(40, 90, 200)) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, left);
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    p.end();
    const QString dir = testenv::storageRoot() + QStringLiteral("/viewer");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    image.save(path);
    return path;
}

/// A local item the viewer shows without downloading it.
inline rt::Ref<ImageFile> local(const QString& path, int type, const QString& title = QString()) {
    return rt::make<ImageFile>(path, title, type, false);
}

/// Frames on the virtual clock, letting decoders and transfers of the event loop finish between.
inline bool settle(const std::function<bool()>& done, int ms = 6000) {
    return testenv::pumpUntil([&] {
        roottest::tick();
        return done();
    }, ms);
}

struct ViewerTest : testenv::LiveObjectCheck, ::testing::Test {
    static inline const rt::Rectangle area{0, 0, 640, 904};
    rt::Ref<rt::Stage> stage;
    rt::Ref<DarkBox> box;
    int closed = 0;

    static void SetUpTestSuite() { ASSERT_TRUE(rt::ArtLibrary::loadDefault()); }
    /// One stage for every test: the swipe detector keeps the first stage it hears while it lives.
    static rt::Stage* sharedStage() {
        static rt::Ref<rt::Stage> s = [] {
            auto made = rt::make<rt::Stage>();
            made->setScreenSize(640, 904);
            made->setDesignSize(640, 904);
            return made;
        }();
        return s.get();
    }
    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        stage = sharedStage();
        box = rt::make<DarkBox>();
        stage->addChild(box.get());
        rt::Clock::advance(150);  // past the viewer's second hide after it was made
        MouseDrag::reset();
        DarkBox::setUp(area, QStringLiteral("no net"), QStringLiteral("nothing here"));
    }
    void TearDown() override {
        DarkBox::hide();
        roottest::tick(25);
        stage->removeChildren();
        box = nullptr;
        stage = nullptr;
        MouseDrag::reset();
        DarkBox::saveButtonFunction = nullptr;
        DarkBox::rtf = true;
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
    void show(const DarkBox::Items& items, unsigned index = 0) {
        DarkBox::show(items, index, [this] { ++closed; });
        roottest::tick(25);
    }
    /// A quick horizontal swipe across the middle of the content, `dx` wide, over eight frames.
    void swipe(double dx) {
        roottest::drag(stage.get(), rt::Point(320 - dx / 2, 500), rt::Point(320 + dx / 2, 500));
        roottest::tick();
    }
    bool shown() const { return box->visible() && box->mouseEnabled(); }
};

}  // namespace viewertest
