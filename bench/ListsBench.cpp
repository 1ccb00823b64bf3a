// Lists and pictures: one scroll frame of a list of 1,000 letters (the pass and the drawing of
// the stage), a page of 200 links set up on a list, the first screen of a list whose pictures are
// already stored, and one picture's decoding and resampling into a row's avatar.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "Layout/DynamicLinks.h"
#include "Layout/LinkItem.h"
#include "Tolvar/BitmapEffects.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/storage/File.h"
#include "runtime/time/Clock.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

rt::Ref<PageData> letters(int count, const QStringList& pictures = {}) {
    auto page = rt::make<PageData>();
    page->id = QString();  // no remembered position between runs
    page->links1 = rt::make<rt::Vector>(LinkData::staticClassName());
    for (int i = 0; i < count; ++i) {
        auto link = rt::make<LinkData>();
        link->id = QStringLiteral("letter");
        link->name = QStringLiteral("گزارش عملکرد سه ماه گذشتهٔ واحد %1").arg(i);
        if (!pictures.isEmpty()) link->iconURL = pictures[i % pictures.size()];
        page->links1->push(rt::Value(link));
    }
    return page;
}

rt::Ref<DynamicLinks> listOn(rt::Stage& stage) {
    rt::ArtLibrary::loadDefault();
    rt::Ref<rt::Object> made = rt::ClassRegistry::create(QStringLiteral("Layout.DynamicLinks"));
    rt::Ref<DynamicLinks> list(dynamic_cast<DynamicLinks*>(made.get()));
    list->setX(24);
    list->setY(112);
    stage.addChild(list.get());
    return list;
}

QByteArray photo(int w, int h, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    for (int y = 0; y < h; y += 40)
        for (int x = 0; x < w; x += 40) p.fillRect(x, y, 40, 40, QColor::fromHsv((x + y) % 360, 160, 200));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The list moves 24 units a frame through 1,000 rows: rows made, far ones dropped and near ones
// made again, and the stage drawn.
void BM_ListScrollFrame(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    auto list = listOn(*stage);
    list->setUp(letters(1000));
    double y = 0;
    for (auto _ : state) {
        y -= 24;
        if (y < -100000) y = 0;
        list->lockScroll(0, y);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->removeChildren();
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMillisecond);

// setUp of a page of 200 links: the first screen of rows made, the rest estimated.
void BM_ListSetUpOf200Links(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    auto list = listOn(*stage);
    auto page = letters(200);
    for (auto _ : state) list->setUp(page);
    stage->removeChildren();
}
BENCHMARK(BM_ListSetUpOf200Links)->Unit(benchmark::kMillisecond);

// The first screen of rows, until every picture shows; the pictures are files in the application's
// storage, which the download cache serves as they are.
void BM_ListFirstScreenWithStoredPictures(benchmark::State& state) {
    QStringList pictures;
    const auto folder = rt::File::applicationStorageDirectory()->resolvePath(QStringLiteral("bench-pictures"));
    folder->createDirectory();
    for (int i = 0; i < 8; ++i) {
        const auto file = folder->resolvePath(QStringLiteral("p%1.jpg").arg(i));
        QFile f(file->nativePath());
        f.open(QIODevice::WriteOnly);
        f.write(photo(320, 320, "JPEG"));
        pictures << file->url();
    }
    auto stage = rt::make<rt::Stage>();
    auto list = listOn(*stage);
    auto page = letters(200, pictures);
    for (auto _ : state) {
        list->setUp(page);
        for (bool waiting = true; waiting;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            rt::Clock::advance(1);
            waiting = false;
            for (const auto& row : list->linksInterfaceStorage)
                if (static_cast<LightImage*>(row->myImage.get())->isLoading()) waiting = true;
        }
    }
    stage->removeChildren();
    folder->deleteDirectory(true);
}
BENCHMARK(BM_ListFirstScreenWithStoredPictures)->Unit(benchmark::kMillisecond);

// A 1600 x 1200 photograph decoded and resampled into a 120 x 120 avatar, as the element does.
void BM_DecodeAndResampleJpegInto120(benchmark::State& state) {
    const QByteArray jpeg = photo(1600, 1200, "JPEG");
    for (auto _ : state) {
        bool transparent = false;
        auto decoded = rt::make<rt::BitmapData>(rt::ImageCodec::decode(jpeg, &transparent, nullptr), transparent);
        auto avatar = BitmapEffects::changeSize(decoded.get(), 120, 120, true, false, true);
        decoded->dispose();
        benchmark::DoNotOptimize(avatar.get());
    }
}
BENCHMARK(BM_DecodeAndResampleJpegInto120)->Unit(benchmark::kMillisecond);

}  // namespace
