// The attachments tab: building it for a letter of 50 attachments (the rows within reach made
// and the first frame drawn, and all 50 rows made at once), and a drawn frame of the settled tab.
#include <benchmark/benchmark.h>

#include <QImage>

#include "Constants.h"
#include "Layout/DynamicLinks.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "runtime/core/Array.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/LetterAttachmentModel.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

/// A letter's list as the server gives it: reports, tables and texts (no pictures to fetch).
rt::Ref<rt::Vector> attachments(int count) {
    // The kinds repeat every four rows: row 0 is a .pdf, row 5 an .xlsx.
    const char* kinds[] = {".pdf", ".xlsx", ".docx", ".txt"};
    auto list = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    for (int i = 0; i < count; ++i) {
        auto a = rt::make<LetterAttachmentModel>();
        a->LetterAttachmentId = 1000 + i;
        a->FileName = QString::fromUtf16(u"گزارش بازدید شماره ") + QString::number(i + 1);
        a->FileExtension = QLatin1String(kinds[i % 4]);
        a->CreateTimeStandard = QStringLiteral("1405/03/02 10:15");
        a->EmployeePositionNameCreator = QString::fromUtf16(u"مریم احمدی - سرپرست پشتیبانی");
        a->DownloadUrl = QStringLiteral("/files/attachments/%1.pdf").arg(i);
        a->CanDelete = true;
        list->push(rt::Value(a));
    }
    return list;
}

// The order matters: art, texts and page size are in place before the tab is made, and the tab is
// on the stage before setUp gives it its area.
rt::Ref<MailAttaches> tabOn(rt::Stage& stage) {
    benchapp::loadArtAndTexts();
    Constants::setPagesSize(rt::Rectangle(0, 0, 768, 928));
    stage.setDesignSize(768, 1024);
    auto tab = rt::ClassRegistry::create(QStringLiteral("delmora.pages.attaches.MailAttaches")).cast<MailAttaches>();
    stage.addChild(tab.get());
    tab->setUp(rt::Rectangle(0, 0, 768, 928));
    return tab;
}

}  // namespace

// The list is built once outside the timed loop; a round covers setting it, refreshing the tab,
// one tick and one drawing.
static void BM_AttachmentsTabOf50ToFirstFrame(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto tab = tabOn(*stage);
    const auto list = attachments(50);
    for (auto _ : state) {
        AttachManager::setNewAttachList(list, QStringLiteral("L-1"));
        tab->refresh();
        tick();
        // Keeps the compiler from dropping the drawing, whose image nobody uses.
        benchmark::DoNotOptimize(stage->renderImage());
    }
    // The list is set through a static function and not on the tab, so it is emptied here lest the
    // next benchmark begin with these letters' files.
    AttachManager::setNewAttachList(nullptr, QString());
}
BENCHMARK(BM_AttachmentsTabOf50ToFirstFrame)->Unit(benchmark::kMillisecond);

// Nothing is drawn here, so the time is that of making the rows and running the tick alone.
static void BM_AttachmentsTabOf50AllRowsMade(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto tab = tabOn(*stage);
    // Set before the first refresh, so that every round makes all rows and not just those within
    // reach.
    tab->attachList->loadAllLinksInstantly = true;
    const auto list = attachments(50);
    for (auto _ : state) {
        AttachManager::setNewAttachList(list, QStringLiteral("L-1"));
        tab->refresh();
        tick();
    }
    // Shows beside the time how many rows the list holds after the last round, so a figure that
    // came from fewer rows can be told apart.
    state.counters["rows"] = double(tab->attachList->linksInterfaceStorage.size());
    AttachManager::setNewAttachList(nullptr, QString());
}
BENCHMARK(BM_AttachmentsTabOf50AllRowsMade)->Unit(benchmark::kMillisecond);

static void BM_SettledAttachmentsTabFrame(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto tab = tabOn(*stage);
    AttachManager::setNewAttachList(attachments(50), QStringLiteral("L-1"));
    tab->refresh();
    // These thirty ticks are not timed: they let the rows be made and come to rest, so the loop
    // measures only a tick and a drawing with the list unchanged.
    for (int i = 0; i < 30; ++i) tick();
    for (auto _ : state) {
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    AttachManager::setNewAttachList(nullptr, QString());
}
BENCHMARK(BM_SettledAttachmentsTabFrame)->Unit(benchmark::kMillisecond);
