// A letter body as the reader shows it: the first page of a ten-page PDF drawn on the phone's
// screen (750 × 1334 pixels), from opening the file to the finished frame; and the frames of
// scrolling through the document once it is open.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "runtime/display/Rectangle.h"
#include "runtime/display/Stage.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/DeviceProfile.h"

namespace {

// Ten A4 pages of a letter: a heading, a table of particulars and lines of Persian and Latin
// text, as the server's letter bodies are.
QString tenPageLetter() {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/letter.pdf");
    if (QFile::exists(path)) return path;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter p(&writer);
    QFont body(QStringLiteral("Noto Sans Arabic"));
    body.setPixelSize(11);
    QFont head = body;
    head.setPixelSize(18);
    head.setBold(true);
    const QString persian = QString::fromUtf8(
        "\xd8\xa8\xd8\xa7 \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd9\x88 \xd8\xa7\xd8\xad\xd8\xaa\xd8\xb1\xd8\xa7\xd9\x85\xd8\x8c "
        "\xd8\xa8\xd9\x87 \xd8\xa7\xd8\xb7\xd9\x84\xd8\xa7\xd8\xb9 \xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xb1\xd8\xb3\xd8\xa7\xd9\x86\xd8\xaf ");
    for (int page = 0; page < 10; ++page) {
        if (page > 0) writer.newPage();
        p.setFont(head);
        p.drawText(QRectF(50, 40, 495, 30), Qt::AlignRight, persian + QString::number(page + 1));
        p.setPen(QPen(Qt::black, 0.5));
        for (int r = 0; r < 4; ++r) p.drawRect(QRectF(50, 90 + r * 22, 495, 22));
        p.setFont(body);
        for (int line = 0; line < 40; ++line) {
            const QString text = line % 3 == 2 ? QStringLiteral("Reference 1403/%1 — attachment and copy to the archive").arg(line)
                                               : persian.repeated(3);
            p.drawText(QRectF(50, 190 + line * 15, 495, 18), Qt::AlignRight, text);
        }
    }
    return path;
}

// With DELMORA_BENCH_PICTURES set to a folder, each benchmark leaves its last frame there.
void keepPicture(rt::Stage& stage, const char* name) {
    const QString folder = qEnvironmentVariable("DELMORA_BENCH_PICTURES");
    if (!folder.isEmpty()) stage.writePNG(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

rt::Ref<rt::Stage> phone() {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(375, 667);
    return stage;
}

void BM_PdfFirstPageOnThePhone(benchmark::State& state) {
    const QString file = tenPageLetter();
    auto stage = phone();
    for (auto _ : state) {
        auto view = rt::make<rt::StageWebView>();
        view->setStage(stage.get());
        view->setViewPort(rt::Rectangle(0, 0, 375, 667));
        view->loadURL(file);
        benchmark::DoNotOptimize(stage->renderImage());
        view->dispose();
    }
    auto view = rt::make<rt::StageWebView>();
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 375, 667));
    view->loadURL(file);
    keepPicture(*stage, "pdf-first-page");
    view->dispose();
}
BENCHMARK(BM_PdfFirstPageOnThePhone)->Unit(benchmark::kMillisecond);

void BM_PdfScrollFrame(benchmark::State& state) {
    const QString file = tenPageLetter();
    auto stage = phone();
    auto view = rt::make<rt::StageWebView>();
    view->setStage(stage.get());
    view->setViewPort(rt::Rectangle(0, 0, 375, 667));
    view->loadURL(file);
    stage->renderImage();
    for (auto _ : state) {
        // Twenty units a frame, down the whole document and back to the top.
        if (view->scroll().y() + 667 >= view->contentHeight()) stage->sendMouseWheel(100, 100, 100000);
        else stage->sendMouseWheel(100, 100, -1);
        benchmark::DoNotOptimize(stage->renderImage());
    }
    keepPicture(*stage, "pdf-scrolled");
    view->dispose();
}
BENCHMARK(BM_PdfScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
