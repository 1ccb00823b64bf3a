// The side menu: a build from the seven folder replies, a frame of the panel sliding open with 30
// entries, a frame of the application at rest with that menu built behind it, and the counts of
// 200 inbox folders matched and shown.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "Tolvar/com/quorvapp/Syncer.h"
#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "delmora/menu/sliderMenuContents/LinksManager.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/core/Array.h"
#include "sliderMenu/SliderManager.h"
#include "webService/types/Folder.h"
#include "webService/types/FolderCount.h"
#include "webService/webCallers/GetAllArchiveListReq.h"
#include "webService/webCallers/GetEmployeePositionFolderReq.h"
#include "webService/webCallers/GetInboxEmployeePositionFolderItemCountReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webService/webCallers/GetPersonalArchiveReq.h"
#include "webServiceManager/WebManager.h"

namespace {

rt::Ref<rt::Vector> folders(const QString& type, bool employee, int count, unsigned firstId = 1) {
    auto v = rt::make<rt::Vector>();
    for (int i = 0; i < count; ++i) {
        auto f = rt::make<Folder>();
        f->Type = type;
        f->isEmployeeFolder = employee;
        f->Id = firstId + unsigned(i);
        f->Name = QStringLiteral("پوشه شماره %1").arg(i + 1);
        v->push(rt::Value(f));
    }
    return v;
}

/// The seven lists of a demo position: 19 sub-entries under 11 entries, 30 in all.
void demoLists() {
    WebManager::data_folders_kartabl()->data = folders(QStringLiteral("Inbox"), false, 4);
    WebManager::data_folders_sentBox()->data = folders(QStringLiteral("SentItem"), false, 4, 1001);
    WebManager::data_employeeFolders_kartabl()->data = folders(QStringLiteral("Inbox"), true, 2, 10);
    WebManager::data_employeeFolders_sentBox()->data = folders(QStringLiteral("SentItem"), true, 2, 20);
    WebManager::data_employeeFolders_draft()->data = folders(QStringLiteral("Draft"), true, 2, 30);
    WebManager::data_allArchive()->data = folders(QStringLiteral("Allbaygani"), false, 3);
    WebManager::data_personalArchive()->data = folders(QStringLiteral("Personalbaygani"), false, 2);
}

void BM_SideMenuBuildFromTheSevenReplies(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    demoLists();
    for (auto _ : state) DynamicMainMenu::ME->generateDownloadedMenus();
}
BENCHMARK(BM_SideMenuBuildFromTheSevenReplies)->Unit(benchmark::kMicrosecond);

void BM_SideMenuFrameSlidingOpenWith30Entries(benchmark::State& state) {
    benchapp::Application app;
    DelmoraMain* root = app.start();
    demoLists();
    DynamicMainMenu::ME->generateDownloadedMenus();
    DynamicMainMenu::ME->links->openThisMenu(1);
    SliderManager::unLock();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 10 == 0) {
            state.PauseTiming();
            SliderManager::hide(true);
            SliderManager::openMenu(SliderManager::RIGHT_MENU);
            state.ResumeTiming();
        }
        benchapp::tick();
        benchmark::DoNotOptimize(app.stage->renderImage());
    }
    (void)root;
}
BENCHMARK(BM_SideMenuFrameSlidingOpenWith30Entries)->Unit(benchmark::kMicrosecond);

// A frame of the application at rest with the built menu of 30 entries behind it, as the window
// runs it: the frame tick, and a drawing only when something on the screen changed (the counter
// "drawn" is the share of frames drawn; a menu at rest leaves the screen alone).
void BM_SideMenuBuiltFrameAtRest(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    demoLists();
    DynamicMainMenu::ME->generateDownloadedMenus();
    for (int i = 0; i < 60; ++i) benchapp::tick();
    quint64 shown = rt::DisplayObject::displayGeneration();
    double drawn = 0;
    for (auto _ : state) {
        benchapp::tick();
        if (rt::DisplayObject::displayGeneration() == shown) continue;
        benchmark::DoNotOptimize(app.stage->renderImage());
        shown = rt::DisplayObject::displayGeneration();
        ++drawn;
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SideMenuBuiltFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_SideMenuCountsOf200Folders(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    demoLists();
    WebManager::data_employeeFolders_kartabl()->data = folders(QStringLiteral("Inbox"), true, 200, 10);
    DynamicMainMenu::ME->generateDownloadedMenus();
    std::vector<rt::Value> reply;  // the whole box first, then the folders the other way round
    for (int i = 200; i >= 0; --i) {
        auto c = rt::make<FolderCount>();
        c->Id = i == 200 ? 0 : 10 + i;
        c->Count = unsigned(3 * i + 1);
        c->UnreadCount = unsigned(i % 4);
        reply.push_back(rt::Value(c));
    }
    auto counts = rt::make<rt::Vector>();
    WebManager::number_employeeFolders_kartabl()->data = counts;
    for (auto _ : state) {
        counts->items() = reply;
        Syncer::reset(DynamicMainMenu::mySyncIDMailCounts);
        Syncer::wait(DynamicMainMenu::mySyncIDMailCounts, 1);
        benchmark::DoNotOptimize(DynamicMainMenu::ME->matchFoldersAndCounts(counts.get(), WebManager::data_employeeFolders_kartabl()->data.get()));
    }
}
BENCHMARK(BM_SideMenuCountsOf200Folders)->Unit(benchmark::kMicrosecond);

}  // namespace
