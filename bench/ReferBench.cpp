// The full-screen referral page: building it for a referral of 10 groups of 5 receivers up to its
// first drawn frame, and one drawn frame while a group's option rows fold or unfold.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include "Constants.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "contents/PageData.h"
#include "delmora/pages/erja/ErjaDynamicItem.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaPageFull.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "webService/types/LetterReceiverModel.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

// Sets application-wide state, so both benchmarks call it before they make a stage or a page. The
// page area is 928 units high on a stage of 1024.
void prepare() {
    benchapp::loadArtAndTexts();
    Constants::setPagesSize(rt::Rectangle(0, 0, 768, 928));
}

/// A referral of `groups` groups, each a header and `receivers` receivers.
void fillReferral(int groups, int receivers) {
    // A new list replaces the old one, so repeated calls do not pile up. Each header is followed
    // by its receivers, tied to it by the same contentId: 10 groups of 5 make 60 entries, 2 groups
    // of 3 make 8.
    ErjaManager::refers = ErjaManager::newList();
    for (int g = 0; g < groups; ++g) {
        auto header = rt::make<LetterReceiverModel>(true);
        header->contentId = g;
        header->ReferText = QStringLiteral("جهت بررسی و اقدام");
        ErjaManager::refers->push(rt::Value(header));
        for (int r = 0; r < receivers; ++r) {
            auto receiver = rt::make<LetterReceiverModel>(false);
            receiver->contentId = g;
            // Codes count from 0 and the shown names from 1, so "P-0-0" is row 1 of unit 1. Group
            // and row together keep each code unique.
            receiver->Code = QStringLiteral("P-%1-%2").arg(g).arg(r);
            receiver->ContactName = QStringLiteral("کارشناس واحد %1 - ردیف %2").arg(g + 1).arg(r + 1);
            ErjaManager::refers->push(rt::Value(receiver));
        }
    }
}

// Makes the page by its registered class name and puts it on the stage before setting it up. The
// PageData is empty; both callers fill ErjaManager::refers beforehand.
rt::Ref<ErjaPageFull> pageOn(rt::Stage& stage) {
    auto page = rt::ClassRegistry::create(QStringLiteral("delmora.pages.erja.ErjaPageFull")).cast<ErjaPageFull>();
    stage.addChild(page.get());
    page->setUp(rt::make<PageData>());
    return page;
}

}  // namespace

// Timed are building the page, one tick and the first drawing. Filling the list and taking the
// page down happen while the clock is paused.
static void BM_ReferPageTenGroupsOfFiveToFirstFrame(benchmark::State& state) {
    prepare();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    for (auto _ : state) {
        state.PauseTiming();
        fillReferral(10, 5);
        state.ResumeTiming();
        auto page = pageOn(*stage);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
        state.PauseTiming();
        stage->removeChild(page.get());
        // Drops the local reference here, since at the end of the loop body it would be released
        // with the clock running again.
        page = nullptr;
        tick();
        state.ResumeTiming();
    }
    ErjaManager::reset();
}
BENCHMARK(BM_ReferPageTenGroupsOfFiveToFirstFrame)->Unit(benchmark::kMillisecond);

static void BM_ReferOptionRowsFoldingFrame(benchmark::State& state) {
    prepare();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    fillReferral(2, 3);
    auto page = pageOn(*stage);
    tick();
    // The first card's menu is used through plain pointers, which is why page is held until after
    // the loop.
    auto* card = dynamic_cast<ErjaDynamicItem*>(page->listMC->linksInterfaceStorage.front().get());
    RefferOptionMenu* menu = card ? card->refferOption.get() : nullptr;
    if (!menu) {
        state.SkipWithError("no option rows");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Turn round at either end, so every measured frame moves the block.
        const bool atRest = menu->menuContainer->currentFrame() == (menu->menuIsOpen ? menu->menuContainer->totalFrames() : 1);
        // An open menu rests on its last frame, a closed one on frame 1. Only there is the
        // direction switched; in between, the movement under way continues.
        if (atRest) menu->switchTheMenu();
        state.ResumeTiming();
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->removeChild(page.get());
    // This list and the referral are static and would carry over into the next call.
    RefferOptionMenu::oppenedMenus.clear();
    ErjaManager::reset();
}
BENCHMARK(BM_ReferOptionRowsFoldingFrame)->Unit(benchmark::kMillisecond);
