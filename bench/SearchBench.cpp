// Letter search: the search page made and drawn to its first frame, a page of four results
// appended to the list, and one drawn scroll frame over 200 results.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "Constants.h"
#include "Lang.h"
#include "contents/PageData.h"
#include "delmora/pages/MailsList.h"
#include "delmora/pages/search/SearchEvent.h"
#include "delmora/pages/search/SearchPage.h"
#include "delmora/pages/search/SimpleSearchInput.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/core/Array.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/InboxModel.h"

namespace {

using benchapp::tick;

/// One page of four letters as the server finds them.
rt::Ref<rt::Vector> resultPage(int page) {
    auto letters = rt::make<rt::Vector>(InboxModel::staticClassName());
    for (int i = page * 4; i < page * 4 + 4; ++i) {
        auto m = rt::make<InboxModel>();
        m->Subject = QStringLiteral("درخواست تمدید قرارداد پشتیبانی سامانه‌ها، بخش %1").arg(i);
        m->LetterId = 7000 + i;
        m->LetterCode = QString::number(7000 + i);
        m->LetterNumber = QStringLiteral("1405/ق/%1").arg(i);
        m->ReferContactNameSender = QStringLiteral("مریم احمدی - مدیر فناوری اطلاعات");
        m->ReceivedDateTimeStandard = QStringLiteral("1405/09/12 10:05");
        m->isLoadedBySearch = true;
        letters->push(rt::Value(m));
    }
    return letters;
}

struct SearchStage {
    SearchStage() {
        static const bool loaded = [] {
            rt::ArtLibrary::loadDefault();
            return Lang::load(QStringLiteral("Data/language.xml"));
        }();
        (void)loaded;
        Constants::setPagesSize(rt::Rectangle(0, 0, 768, 928));
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        stage->setColor(0xF3F5F7);
    }
    rt::Ref<SearchPage> open() {
        auto page = rt::ClassRegistry::create(QStringLiteral("delmora.pages.search.SearchPage")).cast<SearchPage>();
        stage->addChild(page.get());
        page->setUp(nullptr);
        return page;
    }
    /// Hands the page a page of results as its simple form reports it.
    static void answer(SearchPage& page, int index, unsigned total) {
        page.searchFieldSimple->dispatchEvent(rt::make<SearchEvent>(SearchEvent::NEW_LIST_RECEIVED, resultPage(index), total, index));
    }
    rt::Ref<rt::Stage> stage;
};

void BM_SearchPageToFirstFrame(benchmark::State& state) {
    SearchStage s;
    SearchPage::lastSearchMode = unsigned(state.range(0));
    for (auto _ : state) {
        auto page = s.open();
        tick();
        benchmark::DoNotOptimize(s.stage->renderImage());
        state.PauseTiming();
        s.stage->removeChildren();
        state.ResumeTiming();
    }
    SearchPage::lastSearchMode = 0;
}
// 0: the simple form, 1: the advanced one.
BENCHMARK(BM_SearchPageToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchAppendPageOfResults(benchmark::State& state) {
    SearchStage s;
    auto page = s.open();
    SearchStage::answer(*page, 0, 100000);
    tick();
    int index = 1;
    for (auto _ : state) {
        SearchStage::answer(*page, index++, 100000);
        tick();
        benchmark::DoNotOptimize(s.stage->renderImage());
    }
    s.stage->removeChildren();
}
BENCHMARK(BM_SearchAppendPageOfResults)->Unit(benchmark::kMillisecond)->Iterations(100);

// The list moves 40 units a frame through 200 results, building rows as they come into view.
void BM_SearchResultsScrollFrame(benchmark::State& state) {
    SearchStage s;
    auto page = s.open();
    for (int i = 0; i < 50; ++i) SearchStage::answer(*page, i, 200);
    for (int i = 0; i < 30; ++i) tick();
    double y = 0;
    for (auto _ : state) {
        y -= 40;
        if (y < -20000) y = 0;
        page->mailList->mailsList->setY(y);
        tick();
        benchmark::DoNotOptimize(s.stage->renderImage());
    }
    s.stage->removeChildren();
}
BENCHMARK(BM_SearchResultsScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
