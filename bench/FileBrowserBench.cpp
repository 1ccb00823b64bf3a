// The file browser's search over a tree of 10,000 files (100 folders of 100, one name in ten
// matching) in the large window, as a user starts it: every frame walks the tree for four fifths
// of a frame time and then draws. Reported: the frames one whole search takes, the entries walked
// per frame, and the time of a frame with its slice.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "Lang.h"
#include "PopMenu1.h"
#include "fileBrowser/FileBrowser.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace {

void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
        const quint64 start = rt::Clock::frameCount();
        while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
    }
}

struct SearchScene {
    SearchScene() {
        rt::Paths::setStorageRoot(storage.path());
        rt::ArtLibrary::loadDefault();
        Lang::load(QStringLiteral("Data/language.xml"));
        const QString base = rt::File::applicationStorageDirectory()->nativePath() + QStringLiteral("/FileManager");
        for (int d = 0; d < 100; ++d) {
            const QString folder = base + QStringLiteral("/پوشه %1").arg(d, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int f = 0; f < 100; ++f)
                QFile(folder + QStringLiteral("/%1 %2.pdf").arg(f % 10 ? "نامه" : "گزارش").arg(f, 3, 10, QLatin1Char('0')))
                    .open(QIODevice::WriteOnly);
        }
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        window = rt::ClassRegistry::create(QStringLiteral("PopMenu1")).cast<PopMenu1>();
        window->setX(384);
        stage->addChild(window.get());
    }
    ~SearchScene() {
        window->close();
        FileBrowser::reset();
    }
    void tap(const QString& caption) {
        for (const auto& b : window->myContent->buttonList)
            if (b && b->title == caption) {
                const rt::Rectangle r = b->getBounds(stage.get());
                stage->sendMouseDown(r.x + r.width / 2, r.y + r.height / 2);
                stage->sendMouseUp(r.x + r.width / 2, r.y + r.height / 2);
                return;
            }
    }
    /// From the folder view to a running search for `term`.
    void startSearch(const QString& term) {
        FileBrowser::reset();
        FileBrowser::browsToLoad([] {});
        tick(12);
        tap(Lang::t(QStringLiteral("search")));
        tick(12);
        static_cast<PopField*>(window->myContent->field[0].get())->update(term);
        tap(Lang::t(QStringLiteral("search")));
    }
    bool searching() const { return window->cashedContents && window->cashedContents->displayObject; }

    QTemporaryDir storage;
    rt::Ref<rt::Stage> stage;
    rt::Ref<PopMenu1> window;
};

void BM_FileBrowserSearchOf10000Files(benchmark::State& state) {
    SearchScene scene;
    double frames = 0, searches = 0, ms = 0;
    size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.startSearch(QStringLiteral("گزارش"));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        while (scene.searching()) {
            tick();
            ++frames;
        }
        ms += clock.nsecsElapsed() / 1e6;
        ++searches;
        found = FileBrowser::foundedFiles.size();
    }
    state.counters["frames_a_search"] = frames / searches;
    state.counters["entries_a_frame"] = 10101 * searches / frames;  // the folders, their files and the start
    state.counters["ms_a_frame"] = ms / frames;
    state.counters["found"] = double(found);
}
BENCHMARK(BM_FileBrowserSearchOf10000Files)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
