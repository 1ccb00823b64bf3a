// The workbench: from making the page to its first full frame (counters on their card, the
// saying and the first announcement faded in, drawn), and a frame of the announcements while
// their dots ease to a new choice, on a phone (750 x 1334). The server's replies are handed over
// at once: what is measured is the page's own work.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "Constants.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "contents/PageData.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "delmora/pages/mizKaar/SokhanRooz.h"
#include "delmora/pages/news/NewsBanner.h"
#include "delmora/pages/news/NewsBannerContent.h"
#include "delmora/pages/news/NewsSlider.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/core/Array.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "webService/types/AnnouncementModel.h"
#include "webService/types/DashboardItemModel.h"
#include "webService/webCallers/GetAnnouncement.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetDayTips.h"
#include "webServiceManager/WebManager.h"

namespace {

using benchapp::tick;

rt::Ref<rt::Stage> phoneStage() {
    rt::ArtLibrary::loadDefault();
    auto stage = rt::make<rt::Stage>();
    stage->setScreenSize(750, 1334);
    stage->setDesignSize(768, 1024);
    stage->setColor(0xF3F5F7);
    Constants::setPagesSize(rt::Rectangle(0, 0, 768, 1278));
    return stage;
}

template <class Caller, class Data>
void reply(Caller& caller, const rt::Ref<Data>& data) {
    caller.cansel();
    caller.data = data;
    caller.dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
}

rt::Ref<rt::Vector> counters() {
    auto list = rt::make<rt::Vector>();
    const char16_t* names[] = {u"نامه‌های خوانده‌نشده", u"پیش‌نویس‌ها", u"یادآوری‌های باز", u"نامه‌های پیگیری"};
    for (unsigned i = 0; i < 4; ++i) {
        auto item = rt::make<DashboardItemModel>();
        item->ImageIndex = i + 1;
        item->Name = QString::fromUtf16(names[i]);
        item->Value = 3 + i * 7;
        list->push(rt::Value(item));
    }
    return list;
}

rt::Ref<rt::Vector> announcements(int count) {
    auto list = rt::make<rt::Vector>();
    for (int i = 0; i < count; ++i) {
        auto a = rt::make<AnnouncementModel>();
        a->Title = QString::fromUtf16(u"جلسه عمومی کارکنان ") + QString::number(i + 1);
        a->Brief = QString::fromUtf16(u"جلسه عمومی کارکنان با حضور مدیرعامل روز یکشنبه برگزار می‌شود.");
        a->StartDateStandard = QStringLiteral("1405/02/1%1").arg(i);
        list->push(rt::Value(a));
    }
    return list;
}

/// The page made, set up and given its replies; answers once its content has all faded in.
rt::Ref<MizKaar2> workbench(rt::Stage& stage) {
    auto page = rt::ClassRegistry::create(QStringLiteral("delmora.pages.mizKaar.MizKaar2")).cast<MizKaar2>();
    page->setY(56);
    stage.addChild(page.get());
    page->setUp(nullptr);
    reply(*WebManager::data_dashboardLoader(), counters());
    WebManager::data_dashboardLoader()->cansel();
    reply(*page->sokhanMC->service_get_sokhan, rt::Array::of({rt::Value(QString::fromUtf16(u"دانایی توانایی است."))}));
    reply(*page->newsMC->service_getAnonce, announcements(5));
    while (page->sokhanMC->textMC->alpha() < 1 || page->newsMC->lastNew->alpha() < 1) tick();
    return page;
}

void BM_WorkbenchToFirstFullFrame(benchmark::State& state) {
    auto stage = phoneStage();
    for (auto _ : state) {
        auto page = workbench(*stage);
        benchmark::DoNotOptimize(stage->renderImage());
        state.PauseTiming();
        stage->removeChild(page.get());
        page = nullptr;
        tick();
        state.ResumeTiming();
    }
    state.SetLabel("750 x 1334, four counters, a saying, five announcements, drawn");
}
BENCHMARK(BM_WorkbenchToFirstFullFrame)->Unit(benchmark::kMillisecond);

void BM_WorkbenchFrameWhileTheDotsEase(benchmark::State& state) {
    auto stage = phoneStage();
    auto page = workbench(*stage);
    NewsSlider& dots = *page->newsMC->newSlider;
    unsigned frame = 0, choice = 0;
    for (auto _ : state) {
        // A new choice every 12 frames keeps the dots easing and the announcements cross-fading.
        if (++frame % 12 == 0) dots.select(choice = (choice + 1) % dots.total);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->removeChild(page.get());
    state.SetLabel("750 x 1334, whole workbench drawn, five dots easing");
}
BENCHMARK(BM_WorkbenchFrameWhileTheDotsEase)->Unit(benchmark::kMillisecond);

}  // namespace
