// The login page: a cold start of the application up to the first drawn login form, one frame of
// the settled position view of a user with no position and with eight on a phone (750 x 1334),
// the same view drawn whole, and one frame of the change from the home state to the workbench
// page (its header shrinking, the login page fading out and the page area sliding in). The
// workbench is still an empty page.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "Tolvar/Obj.h"
#include "appManager/animatedPages/MainAnim.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "delmora/pages/loginPage/LogInPage.h"
#include "runtime/core/Array.h"
#include "runtime/display/DisplayObject.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webServiceManager/WebManager.h"

namespace {

using benchapp::tick;

LogInPage* loginPage() { return MainAnim::ME ? Obj::findThisClass<LogInPage>(MainAnim::ME, true) : nullptr; }

// `count` positions (at most eight) as the server lists them, the second the default; no pictures
// to fetch.
void positionsArrive(LogInPage& page, int count) {
    auto list = rt::make<rt::Vector>();
    const char* titles[] = {"مدیر مالی", "معاون اداری", "عضو کمیته خرید", "رئیس دبیرخانه",
                            "کارشناس بایگانی", "مسئول دفتر", "دبیر شورا", "بازرس"};
    for (int i = 0; i < count; ++i) {
        auto p = rt::make<EmployeePositionModel>();
        p->FullName = QStringLiteral("علی رضایی-") + QString::fromUtf8(titles[i]);
        p->EmployeePositionId = QString::number(100 + i);
        p->IsDefault = i == 1;
        list->push(rt::Value(p));
    }
    WebManager::data_employeeList = rt::make<GetUserEmployeePositionReq>(true, false);
    WebManager::data_employeeList->data = list;
    page.frameDirection = true;
    page.employeeListReady();
}

void go(DelmoraMain& root, const QString& id, int level = -1) {
    auto link = rt::make<LinkData>();
    link->id = id;
    link->level = level;
    root.dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

void BM_LoginColdStartToFirstDrawnForm(benchmark::State& state) {
    benchapp::Application app;
    for (auto _ : state) {
        app.start(0);
        while (!loginPage()) tick();
        benchmark::DoNotOptimize(app.stage->renderImage());
        state.PauseTiming();
        app.stop();
        app.newStage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoginColdStartToFirstDrawnForm)->Unit(benchmark::kMillisecond);

// A frame of the settled position view as the window runs it: the frame tick, and a drawing of
// the screen only when something on it changed (the counter "drawn" is the share of frames drawn).
void BM_LoginPositionViewFrame(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    LogInPage* page = loginPage();
    positionsArrive(*page, int(state.range(0)));
    for (int i = 0; i < 30; ++i) tick();
    quint64 shown = rt::DisplayObject::displayGeneration();
    double drawn = 0;
    for (auto _ : state) {
        tick();
        if (rt::DisplayObject::displayGeneration() == shown) continue;
        benchmark::DoNotOptimize(app.stage->renderImage());
        shown = rt::DisplayObject::displayGeneration();
        ++drawn;
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    WebManager::data_employeeList = nullptr;
}
BENCHMARK(BM_LoginPositionViewFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// The whole position view drawn again, as in every frame of a change on it (the list scrolled,
// the card sliding in).
void BM_LoginPositionViewRepaint(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    LogInPage* page = loginPage();
    positionsArrive(*page, int(state.range(0)));
    for (int i = 0; i < 30; ++i) tick();
    for (auto _ : state) benchmark::DoNotOptimize(app.stage->renderImage());
    WebManager::data_employeeList = nullptr;
}
BENCHMARK(BM_LoginPositionViewRepaint)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_LoginToWorkbenchTransitionFrame(benchmark::State& state) {
    benchapp::Application app;
    DelmoraMain* root = app.start();
    int frame = 0;
    for (auto _ : state) {
        if (frame == 0) {
            state.PauseTiming();
            go(*root, QStringLiteral("home"), 0);
            for (int i = 0; i < 30; ++i) tick();
            go(*root, QStringLiteral("mizKar"));
            state.ResumeTiming();
        }
        tick();
        benchmark::DoNotOptimize(app.stage->renderImage());
        frame = (frame + 1) % 14;  // the header reaches the inner pages in twelve frames
    }
}
BENCHMARK(BM_LoginToWorkbenchTransitionFrame)->Unit(benchmark::kMillisecond);

}  // namespace
