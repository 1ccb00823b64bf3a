// The compose page: a drawn frame of the form with every row open (the rows stacked again, as on
// every frame, and the screen drawn), the stacking alone, and exporting a drawing body of a
// page-size template (the strokes taken over the template's rectangle and written as PNG, as a
// save does).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include "Constants.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "drawPad/DrawPad.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

/// A letter as a user leaves it half written: every header value, three receivers of each kind
/// and a text body, held in memory so that the form shows it with no server.
rt::Ref<LetterDetailModel> heldLetter() {
    auto l = rt::make<LetterDetailModel>();
    LetterModel& h = *l->Letter;
    h.Subject = QString::fromUtf16(u"دعوت به جلسهٔ هماهنگی پروژهٔ نگهداری");
    h.ContactNameSender = QString::fromUtf16(u"مریم احمدی - سرپرست پشتیبانی");
    h.EmployeePositionSignerName = QString::fromUtf16(u"رضا کریمی - مدیر فنی");
    h.SecretariatToSecretariatFormatName = QString::fromUtf16(u"دبیرخانهٔ مرکزی");
    h.LetterFolderName = QString::fromUtf16(u"قراردادهای نگهداری ۱۴۰۵");
    h.LetterDraftTypeKind = rt::Value(Constants::LetterDraftTypeKinds_WebEditor);
    h.LetterTemplateId = rt::Value(-4);
    const QString types[] = {Constants::copy_type_orginal_id, Constants::copy_type_copy_id, Constants::copy_type_BlindCarbonCopy_id};
    for (int i = 0; i < 9; ++i) {
        auto r = rt::make<LetterReceiverModel>();
        r->Code = QStringLiteral("C-%1").arg(i);
        r->ContactName = QString::fromUtf16(u"سارا رحیمی - کارشناس ") + QString::number(i + 1);
        r->CopyTypeKind = types[i % 3];
        l->FirstReceiver->push(rt::Value(r));
    }
    return l;
}

/// The form on a phone-sized stage showing the held letter, its folded rows opened and settled.
rt::Ref<NewMailPage> formOn(rt::Stage& stage) {
    benchapp::loadArtAndTexts();
    Constants::setPagesSize(rt::Rectangle(0, 0, 768, 928));
    stage.setDesignSize(768, 1024);
    NewMailPage::lastMailDetail = heldLetter();
    NewMailPage::lastMailInboxModel = rt::make<InboxModel>();
    auto form = rt::ClassRegistry::create(QStringLiteral("delmora.pages.newMail.NewMailPage")).cast<NewMailPage>();
    stage.addChild(form.get());
    form->setUp(rt::Rectangle(0, 0, 768, 928));
    form->setVisible(true);
    for (auto* row : {form->f_emza.get(), form->f_parvande.get(), form->f_dabirkhane.get(), form->f_runevesht.get(),
                      form->f_runeveshtPenhan.get()})
        row->switchView();
    for (int i = 0; i < 40; ++i) tick();
    return form;
}

void leave(rt::Stage& stage) {
    stage.removeChildren();
    NewMailPage::lastMailDetail = nullptr;
    NewMailPage::lastMailInboxModel = nullptr;
}

/// A page-size template as the server sends it: a white A4 page at 150 dots an inch with a
/// letterhead band, in PNG.
rt::Ref<rt::ByteArray> pageTemplate() {
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int y = 60; y < 220; ++y)
        for (int x = 60; x < 1180; ++x) page.setPixel(x, y, 0xFFE8EEF2);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    page.save(&out, "PNG");
    return rt::ByteArray::fromBytes(png);
}

}  // namespace

static void BM_ComposeFormFrameRowsOpen(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto form = formOn(*stage);
    for (auto _ : state) {
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    state.counters["formHeight"] = form->containerMC->height();
    leave(*stage);
}
BENCHMARK(BM_ComposeFormFrameRowsOpen)->Unit(benchmark::kMillisecond);

static void BM_ComposeFormRowStacking(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto form = formOn(*stage);
    for (auto _ : state) form->updateYPositions();
    leave(*stage);
}
BENCHMARK(BM_ComposeFormRowStacking)->Unit(benchmark::kMicrosecond);

static void BM_ExportPageSizeDrawingBody(benchmark::State& state) {
    benchapp::loadArtAndTexts();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto pad = rt::make<DrawPad>(0xFFFFFF, rt::Rectangle(0, 96, 768, 824), rt::Value(pageTemplate()));
    stage->addChild(pad.get());
    for (int i = 0; i < 200 && !pad->isSetUp(); ++i) tick();
    // Ten strokes across the page, a finger move a frame.
    for (int row = 0; row < 10; ++row) {
        const rt::Point start = pad->localToGlobal(rt::Point(60, 140 + row * 60));
        stage->sendMouseDown(start.x, start.y);
        for (int i = 1; i <= 20; ++i) {
            stage->sendMouseMove(start.x + i * 30, start.y + (i % 2 ? 18 : -18));
            tick();
        }
        stage->sendMouseUp(start.x + 600, start.y);
    }
    rt::Clock::advance(200);
    qint64 bytes = 0;
    for (auto _ : state) {
        rt::Ref<rt::BitmapData> drawing = pad->export_(false, false);
        const QByteArray png = drawing->encode(drawing->rect(), rt::PNGEncoderOptions(false));
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["pngBytes"] = double(bytes);
    stage->removeChildren();
}
BENCHMARK(BM_ExportPageSizeDrawingBody)->Unit(benchmark::kMillisecond);
