// The panels of an opened letter: from a stored body to the first frame that shows its PDF,
// the frames of reopening a letter whose body is stored in the running application (the slowest
// of them beside a bare QPainter frame of the screen's size), drawing 100 notes with the note card,
// laying out a page of 100 referrals in the history list, and one frame of that settled list.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchFigures.h"

#include "Constants.h"
#include "DelmoraMain.h"
#include "appManager/animatedPages/PageManager.h"
#include "appManager/event/AppEventContent.h"
#include "delmora/pages/MailManager.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/pages/BodyDisplay.h"
#include "delmora/pages/BodyStorageManager.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/YaddashtText.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/Date.h"
#include "runtime/media/StageWebView.h"
#include "runtime/display/BitmapData.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterReferDetailModel.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

void prepare() { benchapp::loadArtAndTexts(); }

/// A two-page letter body as the server renders it.
QByteArray letterPdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    for (int page = 0; page < 2; ++page) {
        if (page) pdf.newPage();
        for (int line = 0; line < 30; ++line)
            p.drawText(400, 600 + line * 300, QString::fromUtf16(u"متن نامه، سطر ") + QString::number(line + 1));
    }
    p.end();
    return bytes;
}

template <class T>
rt::Ref<T> made(const QString& className) {
    return rt::ClassRegistry::create(className).cast<T>();
}

}  // namespace

static void BM_StoredBodyToFirstPdfFrame(benchmark::State& state) {
    prepare();
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    BodyStorageManager::saveTheseBytes(rt::ByteArray::fromBytes(letterPdf()), QStringLiteral("bench-letter"));
    auto mail = rt::make<InboxModel>();
    mail->LetterCode = QStringLiteral("bench-letter");
    auto body = made<BodyDisplay>(QStringLiteral("delmora.pages.BodyDisplay"));
    stage->addChild(body.get());
    body->setUp(rt::Rectangle(0, 0, 768, 900));
    for (auto _ : state) {
        body->setUp2(mail);
        // The page is drawn away from the frames; frames go on until one shows it.
        while (BodyDisplay::webView->pdfPageCount() == 0 || BodyDisplay::webView->preparing()) {
            QCoreApplication::processEvents();
            stage->renderImage();
        }
        benchmark::DoNotOptimize(stage->renderImage());
        state.PauseTiming();
        body->setUp2(nullptr);
        BodyDisplay::webView->loadURL(QStringLiteral("about:blank"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    body->unLoad();
}
BENCHMARK(BM_StoredBodyToFirstPdfFrame)->Unit(benchmark::kMillisecond);

namespace {

using benchapp::median;
using benchapp::threadMs;

rt::Ref<InboxModel> storedLetter(const QString& code, const QString& subject) {
    auto mail = rt::make<InboxModel>();
    mail->LetterCode = code;
    mail->LetterId = unsigned(code.size());
    mail->Subject = subject;
    mail->LetterNumber = QStringLiteral("1405/11/") + code.right(2);
    BodyStorageManager::saveTheseBytes(rt::ByteArray::fromBytes(letterPdf()), code);
    return mail;
}

// One frame as the window runs it, timed on this thread: the tick, then the drawing of the stage.
double frameMs(rt::Stage& stage) {
    QCoreApplication::processEvents();  // what arrived meanwhile (a page drawn away from the frames)
    const double start = threadMs();
    tick();
    benchmark::DoNotOptimize(stage.renderImage());
    return threadMs() - start;
}

}  // namespace

// A letter opened from the application's home, as a letter box opens it, with its body stored:
// every frame from the page change until the page stands still with its PDF shown. Each round
// opens one letter, then another, each opening a "reopening" of a stored body. The figure is the
// slowest frame of an opening (median over openings), beside a bare QPainter frame of the same
// size; "ratio" is the first over the second, "frames" the frames until the PDF shows.
static void BM_ReopenedLetterSlowestFrame(benchmark::State& state) {
    prepare();  // a storage root of the benchmarks' own
    benchapp::Application app(state.range(0) == 1 ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone());
    DelmoraMain* root = app.start();
    const rt::Ref<InboxModel> letters[] = {storedLetter(QStringLiteral("bench-reopen-41"), QStringLiteral("درخواست تمدید قرارداد")),
                                           storedLetter(QStringLiteral("bench-reopen-42"), QStringLiteral("گزارش عملکرد واحد"))};
    const QSize screen(app.stage->fullScreenWidth(), app.stage->fullScreenHeight());
    std::vector<double> slowest, bare, frames;
    int turn = 0;
    for (auto _ : state) {
        const rt::Ref<InboxModel>& letter = letters[turn++ % 2];
        root->dispatchEvent(rt::make<AppEventContent>(MailManager::getMailPage(letter), false, false));
        double worst = 0;
        int n = 0, shownAt = -1;
        // Until the PDF shows and the page area has come to rest.
        for (; n < 150; ++n) {
            worst = std::max(worst, frameMs(*app.stage));
            const bool shown = BodyDisplay::webView && BodyDisplay::webView->stage() && !BodyDisplay::webView->preparing();
            if (shown && shownAt < 0) shownAt = n + 1;
            if (shown && root->pageManagerObject->currentFrame() == root->pageManagerObject->totalFrames() && n > 12) break;
        }
        if (shownAt < 0) {
            state.SkipWithError("the letter's PDF never showed");
            break;
        }
        const double start = threadMs();
        QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
        frame.fill(0xFFF3F5F7);
        {
            QPainter p(&frame);
            p.fillRect(QRect(QPoint(0, 0), screen), QColor(0xF3, 0xF5, 0xF7));
        }
        benchmark::DoNotOptimize(frame);
        bare.push_back(threadMs() - start);
        slowest.push_back(worst);
        frames.push_back(shownAt);
        state.SetIterationTime(worst / 1e3);
    }
    state.counters["bare_frame_ms"] = median(bare);
    state.counters["ratio"] = median(bare) > 0 ? median(slowest) / median(bare) : 0;
    state.counters["frames_to_pdf"] = median(frames);
    state.SetLabel(state.range(0) == 1 ? "ipad" : "iphone");
    MailManager::lastSelectedMail = nullptr;
}
BENCHMARK(BM_ReopenedLetterSlowestFrame)->Arg(0)->Arg(1)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_Draw100Notes(benchmark::State& state) {
    prepare();
    auto card = made<YaddashtText>(QStringLiteral("delmora.pages.YaddashtText"));
    card->setUp0(768);
    std::vector<rt::Ref<rt::Object>> notes;
    for (int i = 0; i < 100; ++i) {
        auto n = rt::Object::create();
        n->set(QStringLiteral("CreaterName"), rt::Value(QString::fromUtf16(u"علی رضایی - مدیر مالی")));
        n->set(QStringLiteral("Text"), rt::Value(QString::fromUtf16(u"با واحد خرید هماهنگ شد؛ پیش‌فاکتور تا فردا می‌رسد. ") + QString::number(i)));
        n->set(QStringLiteral("CreateDateTime"), rt::Value(rt::make<rt::Date>(2024, 5, 1 + i % 28, 9, i % 60)));
        notes.push_back(n);
    }
    for (auto _ : state)
        for (const auto& n : notes) benchmark::DoNotOptimize(card->setUp(rt::Value(n)));
}
BENCHMARK(BM_Draw100Notes)->Unit(benchmark::kMillisecond);

namespace {

rt::Ref<rt::Vector> referrals(int count) {
    auto links = rt::make<rt::Vector>(LinkData::staticClassName());
    for (int i = 0; i < count; ++i) {
        auto r = rt::make<LetterReferDetailModel>();
        r->ContactNameSender = QString::fromUtf16(u"علی رضایی - مدیر مالی");
        r->ContactNameReceiver = QString::fromUtf16(u"مریم احمدی - مدیر فناوری اطلاعات");
        r->ReceiveDateStandard = QStringLiteral("1403/09/10 10:15");
        r->ReferText = QString::fromUtf16(u"<p>لطفاً <b>بررسی</b> و اقدام شود.</p>");
        r->RowNumber = i + 1;
        links->push(rt::Value(r->linkdata()));
    }
    return links;
}

// The referral-history tab on a stage of the design size, set up on most of its height.
rt::Ref<MailReffers2> historyOn(rt::Stage& stage) {
    prepare();
    stage.setDesignSize(768, 1024);
    auto history = made<MailReffers2>(QStringLiteral("delmora.pages.MailReffers2"));
    stage.addChild(history.get());
    history->setUp(rt::Rectangle(0, 0, 768, 900));
    return history;
}

}  // namespace

static void BM_LayOutAPageOf100Referrals(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto history = historyOn(*stage);
    history->listMC->loadAllLinksInstantly = true;
    for (auto _ : state) {
        history->listMC->setUp(rt::make<PageData>());
        history->listMC->addLink(referrals(100));
        tick();
    }
}
BENCHMARK(BM_LayOutAPageOf100Referrals)->Unit(benchmark::kMillisecond);

static void BM_SettledReferralListFrame(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto history = historyOn(*stage);
    history->listMC->setUp(rt::make<PageData>());
    history->listMC->addLink(referrals(100));
    history->listMC->noMoreLinks();
    for (int i = 0; i < 30; ++i) tick();
    for (auto _ : state) {
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
}
BENCHMARK(BM_SettledReferralListFrame)->Unit(benchmark::kMillisecond);
