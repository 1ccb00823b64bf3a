// The page engine: a page change's swap tick (old page out, new page built and set up), a frame
// of the root at rest, and a copy of a page of 200 links from the content registry.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "appManager/animatedPages/PageManager.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/AppWithContent.h"
#include "contents/Contents.h"
#include "contents/PageData.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

// A temporary application folder with a page table of a page of 200 links and two plain pages.
struct EngineFolder {
    EngineFolder() {
        rt::ArtLibrary::loadDefault();
        // Read before the directory is switched below: the copy needs it as its source and the
        // destructor puts it back.
        shipped = rt::Paths::applicationDirectory();
        QDir().mkpath(dir.path() + QStringLiteral("/Data"));
        QFile::copy(shipped + QStringLiteral("/Data/application.xml"), dir.path() + QStringLiteral("/Data/application.xml"));
        QString links;
        // arg() replaces every %1 at once, so i = 7 gives id p7 and icon i7.png; the ids run from
        // p0 to p199.
        for (int i = 0; i < 200; ++i) links += QStringLiteral("<link id=\"p%1\" name=\"پیوند %1\" icon=\"i%1.png\"/>").arg(i);
        QFile f(dir.path() + QStringLiteral("/Data/data.xml"));
        f.open(QIODevice::WriteOnly);
        f.write((QStringLiteral("<pages><page id=\"home\"><type>home</type><content w=\"768\" h=\"1024\"/></page>"
                                "<page id=\"list\"><title>فهرست</title><links>") +
                 links +
                 QStringLiteral("</links></page>"
                                "<page id=\"a\"><type>contents.displayPages.PageContentBaseClass</type><title>الف</title></page>"
                                "<page id=\"b\"><type>contents.displayPages.PageContentBaseClass</type><title>ب</title></page>"
                                "</pages>"))
                    .toUtf8());
        // Closing flushes the table to disk before the folder becomes the application directory.
        f.close();
        rt::Paths::setApplicationDirectory(dir.path());
    }
    // Runs before the members are destroyed, so the path is back in place by the time
    // QTemporaryDir deletes its folder.
    ~EngineFolder() { rt::Paths::setApplicationDirectory(shipped); }
    QTemporaryDir dir;
    QString shipped;
};

// Needs an EngineFolder alive, since the root starts on whatever application directory is set. The
// 40 ticks run its start-up here, outside the callers' timed loops.
rt::Ref<AppWithContent> startRoot(rt::Stage& stage) {
    auto root = rt::Ref<AppWithContent>::adopt(new AppWithContent(rt::Symbol::forClass(QStringLiteral("DelmoraMain")), false,
                                                                  true, false, false, false, false, false, false));
    stage.setMainTimeline(root.get());
    stage.addChild(root.get());
    root->postConstruct();
    for (int i = 0; i < 40; ++i) tick();
    return root;
}

// Asks for a page as a link would, by an event on App::ME, so a root must have been started first.
void go(const QString& id) {
    auto link = rt::make<LinkData>();
    link->id = id;
    App::ME->dispatchEvent(rt::make<AppEventContent>(link));
}

void BM_PageChangeSwapTick(benchmark::State& state) {
    EngineFolder folder;
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto root = startRoot(*stage);
    // Set only after startRoot, so the start-up ticks run before animations are skipped.
    App::skipAnimations = true;  // every phase in one tick: the measured tick is the swap
    bool toA = true;
    for (auto _ : state) {
        // Building and dispatching the request stays off the clock; only the tick after it is
        // timed. Alternating a and b makes each request name another page than the one before.
        state.PauseTiming();
        go(toA ? QStringLiteral("a") : QStringLiteral("b"));
        toA = !toA;
        state.ResumeTiming();
        tick();
    }
    // App and Contents hold static state that outlives this function, and the library may call it
    // several times to settle on an iteration count. Both are cleared while the temporary folder
    // still exists, as folder is destroyed last of the locals.
    App::resetState();
    Contents::reset();
}
BENCHMARK(BM_PageChangeSwapTick)->Unit(benchmark::kMicrosecond);

void BM_SettledRootFrame(benchmark::State& state) {
    EngineFolder folder;
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto root = startRoot(*stage);
    go(QStringLiteral("a"));
    // Lets the change to page a run before timing starts, so its frames are not counted.
    for (int i = 0; i < 30; ++i) tick();
    for (auto _ : state) {
        tick();
        // The time covers the tick and the drawing together; DoNotOptimize keeps the unused image
        // from being discarded.
        benchmark::DoNotOptimize(stage->renderImage());
    }
    App::resetState();
    Contents::reset();
}
BENCHMARK(BM_SettledRootFrame)->Unit(benchmark::kMillisecond);

// Needs no stage or root: the registry is set up once, untimed, and each iteration asks for the
// same page again.
void BM_GetPageOf200Links(benchmark::State& state) {
    EngineFolder folder;
    Contents::setUp();
    for (auto _ : state) benchmark::DoNotOptimize(Contents::getPage(QStringLiteral("list")));
    Contents::reset();
}
BENCHMARK(BM_GetPageOf200Links)->Unit(benchmark::kMicrosecond);

}  // namespace
