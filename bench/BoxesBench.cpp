// Letter boxes: one scroll frame of a letter list holding 1,000 letters (the list's pass and the
// drawing of the stage), one letter row filled and exported into its bitmap, one frame of a row
// sliding open under the finger, and the change from a box to the letter's own page.
#include <benchmark/benchmark.h>

#include <QImage>

#include "Lang.h"
#include "contents/PageData.h"
#include "delmora/pages/MailManager.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/pages/SingleMail.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "delmora/pages/SingleMailItem.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/core/Array.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "webService/types/InboxModel.h"
#include "BenchApplication.h"
#include "BenchLetters.h"

namespace {

using benchapp::tick;

using benchapp::letter;

void ready() {
    static const bool loaded = [] {
        rt::ArtLibrary::loadDefault();
        return Lang::load(QStringLiteral("Data/language.xml"));
    }();
    (void)loaded;
}

void BM_BoxScrollFrameOf1000Letters(benchmark::State& state) {
    ready();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto list = rt::ClassRegistry::create(QStringLiteral("delmora.pages.MailsList")).cast<MailsList>();
    stage->addChild(list.get());
    list->reset(768, 1024);
    auto letters = rt::make<rt::Vector>(InboxModel::staticClassName());
    for (int i = 0; i < 1000; ++i) letters->push(rt::Value(letter(i)));
    list->addMailList(letters, 1000, nullptr);
    for (int i = 0; i < 30; ++i) tick();
    double y = 0;
    for (auto _ : state) {
        y -= 40;  // a finger moving the rows up, building those that come into view
        list->mailsList->setY(y);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    state.counters["rows"] = double(list->shownMail);
}
BENCHMARK(BM_BoxScrollFrameOf1000Letters)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_BoxRowRenderedAndExported(benchmark::State& state) {
    ready();
    auto renderer = rt::make<SingleMailInterFace>(768);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(renderer->export_(letter(i++)));
}
BENCHMARK(BM_BoxRowRenderedAndExported)->Unit(benchmark::kMicrosecond);

void BM_BoxSwipeFrame(benchmark::State& state) {
    ready();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto renderer = rt::make<SingleMailInterFace>(768);
    auto row = rt::make<SingleMailItem>(0, letter(1), true, renderer);
    stage->addChild(row.get());
    row->graphics()->beginFill(0xFF0000, 0);
    row->graphics()->drawRect(0, 0, 768, row->height());
    row->graphics()->endFill();
    const double y = row->height() / 2;
    stage->sendMouseDown(200, y);
    double x = 200;
    for (auto _ : state) {
        x = x >= 600 ? 260 : x + 12;  // the finger going right and back, past the 40-unit start
        stage->sendMouseMove(x, y);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->sendMouseUp(x, y);
}
BENCHMARK(BM_BoxSwipeFrame)->Unit(benchmark::kMillisecond);

void BM_BoxToLetterPage(benchmark::State& state) {
    ready();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto page = rt::make<PageData>();
    page->id = QStringLiteral("single_mails");
    int i = 0;
    for (auto _ : state) {
        // The letter the box hands over: the page shows it without asking the server.
        const rt::Ref<InboxModel> chosen = letter(i++);
        MailManager::lastSelectedMail = chosen;
        page->content = chosen->LetterCode;
        auto shown = rt::ClassRegistry::create(QStringLiteral("delmora.pages.SingleMail")).cast<SingleMail>();
        stage->addChild(shown.get());
        shown->setUp(page);
        while (shown->openMail->alpha() < 1) tick();
        benchmark::DoNotOptimize(stage->renderImage());
        state.PauseTiming();
        stage->removeChild(shown.get());
        shown = nullptr;
        tick();
        state.ResumeTiming();
    }
    MailManager::lastSelectedMail = nullptr;
    state.SetLabel("letter page built, letter faded in, drawn");
}
BENCHMARK(BM_BoxToLetterPage)->Unit(benchmark::kMillisecond);

}  // namespace
