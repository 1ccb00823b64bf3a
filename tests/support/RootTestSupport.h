#pragma once
// Driving the application root in tests: a stage on a chosen device profile, the root built from
// the real art of the main timeline as the runtime starts it, frame ticks on the virtual clock,
// taps and drags on display objects, device keys, screenshots, and a page table of the test's own.
// Pages and menus to open in it, with art of their own: RootTestPages.h.
//
//   struct MyTest : roottest::RootTest {};
//   TEST_F(MyTest, Something) {
//       writeData(roottest::pageTable({R"(<page id="a"><type>tests.Page</type></page>)"}));
//       auto root = startRoot<AppWithContent>(mainArt(), false, true, false, false, false, false, true, false);
//       tick(40);                          // the intro plays
//       tap(someButton);
//   }
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "Layout/DynamicLinks.h"
#include "Tolvar/stageManager/StageManager.h"
#include "appManager/animatedPages/MenuManager.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/animatedPages/TitleManager.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/AppWithContent.h"
#include "appManager/pageManager/History.h"
#include "contents/Contents.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/system/Paths.h"
#include "runtime/storage/WorkQueue.h"
#include "runtime/time/Clock.h"
#include "sliderMenu/SliderManager.h"
#include "support/ContentTestSupport.h"
#include "support/Pictures.h"
#include "support/QStringPrinter.h"

namespace roottest {

/// Called after each frame tick that tick() runs (a check of every frame); empty unless a test
/// sets it, and reset by the test that did.
inline std::function<void()>& afterEachTick() {
    static std::function<void()> hook;
    return hook;
}

/// Runs exactly `n` frame ticks.
inline void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
        const quint64 start = rt::Clock::frameCount();
        while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
        if (afterEachTick()) afterEachTick()();
    }
}

/// Lets the work in flight on other threads (files read and written, pictures decoded) finish
/// and hand its results to the main thread, step after step, until none is left: what it brings
/// shows at the next frame, however busy the machine. False when some is still in flight after
/// `timeoutMs` of real time.
inline bool landWorkInFlight(int timeoutMs = 20000) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (rt::WorkQueue::inFlight() == 0) return true;
        if (waited.elapsed() > timeoutMs) return false;
        QThread::usleep(100);
    }
}

/// Runs `n` frame ticks, before each letting the work in flight land (landWorkInFlight):
/// pictures read from files are on the stage when it returns, however slow the machine.
inline void tickWithFiles(int n = 1) {
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(landWorkInFlight()) << "work on other threads never ended";
        tick();
    }
}

/// Runs frame ticks until `done` answers true, at most `limit`; answers how many ran, or -1 when
/// `done` never held.
template <class F>
int tickUntil(F done, int limit = 100) {
    for (int n = 0; n <= limit; ++n) {
        if (done()) return n;
        if (n < limit) tick();
    }
    return -1;
}

/// The centre of an object's area, in stage coordinates.
inline rt::Point centreOf(const rt::DisplayObject* object) {
    const rt::Rectangle r = object->getBounds(object->stage());
    return rt::Point(r.x + r.width / 2, r.y + r.height / 2);
}

/// A press and release on the centre of the object. Tapping what is not there, or not on a stage,
/// fails the test instead of crashing it.
inline void tap(const rt::DisplayObject* object) {
    if (!object || !object->stage()) {
        ADD_FAILURE() << "tapped an object that is not on the stage";
        return;
    }
    const rt::Point p = centreOf(object);
    object->stage()->sendMouseDown(p.x, p.y);
    object->stage()->sendMouseUp(p.x, p.y);
}

/// A press at `from`, `steps` moves, one per frame tick, and the release at `to`.
inline void drag(rt::Stage* stage, rt::Point from, rt::Point to, int steps = 8) {
    stage->sendMouseDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        stage->sendMouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        tick();
    }
    stage->sendMouseUp(to.x, to.y);
}

/// A device key; false when the application took it (prevented its default action).
inline bool key(unsigned keyCode) { return rt::NativeApplication::nativeApplication()->pressKey(keyCode); }

/// The art of the main timeline.
/// A fresh stage of that device (made current) at the design size of the main timeline.
inline rt::Ref<rt::Stage> profileStage(const rt::DeviceProfile& profile) {
    rt::DeviceProfile::setCurrent(profile);
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    stage->setColor(0xF3F5F7);
    return stage;
}

inline const rt::Symbol* mainArt() { return rt::Symbol::forClass(QStringLiteral("DelmoraMain")); }

/// Each test: the shipped art, the test's own page table and configuration (ContentTest), the
/// engine's state as before any root, and the stage of a device profile.
struct RootTest : ContentTest {
    void SetUp() override {
        ContentTest::SetUp();
        ASSERT_TRUE(rt::ArtLibrary::errors().isEmpty()) << rt::ArtLibrary::errors().join(u'\n').toStdString();
        resetEngine();
        useProfile(rt::DeviceProfile::iphone());
    }
    void TearDown() override {
        if (App::ME) App::ME->unLoad();
        // Files still being written (pictures kept for later) finish and tell their streams,
        // which hold themselves until then: nothing of the test is left half-done at exit.
        tickWithFiles(2);
        root_ = nullptr;
        stage = nullptr;
        resetEngine();
        ContentTest::TearDown();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    }

    void useProfile(const rt::DeviceProfile& profile) { stage = profileStage(profile); }

    /// Starts a root as the runtime starts the main timeline: made, put on the stage, then
    /// post-constructed.
    template <class R, class... A>
    rt::Ref<R> startRoot(A&&... args) {
        rt::Ref<R> root = rt::Ref<R>::adopt(new R(std::forward<A>(args)...));
        stage->setMainTimeline(root.get());
        stage->addChild(root.get());
        root_ = root;
        root->postConstruct();
        return root;
    }

    /// Navigates from the root as a link would.
    void go(const QString& id, bool reload = false) {
        auto link = rt::make<LinkData>();
        link->id = id;
        App::ME->dispatchEvent(rt::make<AppEventContent>(link, false, reload));
    }

    /// The stage as a picture, written to the file when one is given.
    QImage screenshot(const QString& path = QString()) {
        if (!path.isEmpty()) stage->writePNG(path);
        return stage->renderImage();
    }

    static void resetEngine() {
        App::resetState();
        resetContent();
        TitleManager::currentEvent = rt::make<AppEvent>();
        PageManager::animateInternalPages = false;
        MenuManager::animateInternalPages = false;
        AppWithContent::_contentRect = rt::Rectangle();
        SliderManager::reset();
        // Lists made by an earlier test (the workbench, the positions) set rows close for all later ones.
        DynamicLinks::resetSpacing();
    }

    rt::Ref<rt::Stage> stage;

private:
    rt::Ref<rt::DisplayObject> root_;
};

}  // namespace roottest
