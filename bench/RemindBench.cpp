// Reminders: ten pages of reminders (200) from their records to the first drawn frame of the
// list, and one drawn scroll frame over them.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "Constants.h"
#include "Layout/DynamicLinks.h"
#include "contents/PageData.h"
#include "delmora/pages/remind/RemindManager.h"
#include "runtime/core/Array.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/NotifyModel.h"

namespace {

using benchapp::tick;

/// Ten pages of the server's reminders, every third about a letter, some texts of several lines.
rt::Ref<rt::Vector> tenPages() {
    auto records = rt::make<rt::Vector>();
    for (int i = 0; i < 200; ++i) {
        auto n = rt::make<NotifyModel>();
        n->NotifyId = i + 1;
        n->IsFinal = i >= 180;
        n->LetterCode = i % 3 == 0 ? QStringLiteral("Inbox_%1").arg(i) : QString();
        n->NotifyText = i % 5 == 0 ? QStringLiteral("تهیه گزارش عملکرد سه‌ماهه برای ارائه در جلسه هیئت مدیره و ارسال "
                                                    "نسخه‌ای از آن به معاونت اداری، شماره %1")
                                             .arg(i)
                                       : QStringLiteral("پیگیری پرداخت صورت‌حساب پیمانکار %1").arg(i);
        n->FireDate = rt::make<rt::Date>(1766000000000.0 + i * 3600000.0);
        records->push(rt::Value(n));
    }
    return records;
}

struct ReminderStage {
    ReminderStage() {
        benchapp::loadArtAndTexts();
        Constants::setPagesSize(rt::Rectangle(0, 0, 768, 928));
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        stage->setColor(0xF3F5F7);
    }
    /// The list of the reminder page on the stage, with the records' rows.
    rt::Ref<DynamicLinks> show(const rt::Ref<rt::Vector>& records) {
        rt::Ref<rt::Object> made = rt::ClassRegistry::create(QStringLiteral("ReminderDynamicLinks"));
        rt::Ref<DynamicLinks> list(dynamic_cast<DynamicLinks*>(made.get()));
        list->setY(96);
        list->changeDeltaXY(NAN, 0);
        list->setWidth(768);
        list->setHeight(928);
        stage->addChild(list.get());
        RemindManager::setUp();
        auto page = rt::make<PageData>();
        page->links1 = RemindManager::addMore(records);
        list->setUp(page);
        return list;
    }
    rt::Ref<rt::Stage> stage;
};

void BM_RemindTenPagesToFirstFrame(benchmark::State& state) {
    ReminderStage s;
    const auto records = tenPages();
    for (auto _ : state) {
        auto list = s.show(records);
        tick();
        benchmark::DoNotOptimize(s.stage->renderImage());
        state.PauseTiming();
        s.stage->removeChildren();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemindTenPagesToFirstFrame)->Unit(benchmark::kMillisecond);

// The list moves 24 units a frame through the 200 reminders and the stage is drawn.
void BM_RemindScrollFrame(benchmark::State& state) {
    ReminderStage s;
    auto list = s.show(tenPages());
    double y = 0;
    for (auto _ : state) {
        y -= 24;
        if (y < -20000) y = 0;
        list->lockScroll(0, y);
        tick();
        benchmark::DoNotOptimize(s.stage->renderImage());
    }
    s.stage->removeChildren();
}
BENCHMARK(BM_RemindScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
