// The media viewer's hot paths: a frame of turning a sphere by a drag on the phone and the tablet,
// building the sphere of a picture for the devices' area and for a 2048-unit side, a frame of a
// bitmap mapped onto a quadrilateral, paging from one stored picture to the next up to its first
// drawn frame, and a camera photograph of 4000 × 3000 brought down to 1024 × 768 JPEG bytes at
// quality 70.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "Tolvar/DeviceImage.h"
#include "bitmapMapping/BitmapSphere.h"
#include "bitmapMapping/BitmapTransformer.h"
#include "darkBox/DarkBox.h"
#include "darkBox/FlatImage.h"
#include "darkBox/ImageFile.h"
#include "darkBox/SphereTexture.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/time/Clock.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

/// A photograph-like picture: bands of colour with a circle, so that JPEG has real work.
QImage photo(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    for (int band = 0; band < 16; ++band) p.fillRect(0, band * h / 16, w, h / 16 + 1, QColor::fromHsv(band * 22, 120, 200));
    p.setBrush(QColor(250, 210, 80));
    p.drawEllipse(QRectF(w * 0.6, h * 0.2, w * 0.2, w * 0.2));
    return image;
}

rt::Ref<rt::BitmapData> bitmapOf(const QImage& image) { return rt::make<rt::BitmapData>(image, false); }

rt::Ref<rt::Stage> stageOf(const rt::DeviceProfile& profile, int w, int h) {
    rt::DeviceProfile::setCurrent(profile);
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(w, h);
    return stage;
}

// A frame of turning the viewer's sphere by a drag: the sphere for a 768 × 920 area (a texture
// of 3680 × 1840) turned by three units and drawn on the phone (0) or the tablet (1). Process
// time: the painter's helper threads count too.
void BM_SphereDragFrame(benchmark::State& state) {
    auto stage = stageOf(state.range(0) ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone(), 768, 1024);
    auto sphere = rt::make<BitmapSphere>(bitmapOf(photo(3680, 1840)).get());
    sphere->setX(384);
    sphere->setY(564);
    stage->addChild(sphere.get());
    stage->sendMouseDown(404, 574);
    double x = 404;
    for (auto _ : state) {
        x += 3;
        stage->sendMouseMove(x, 574);
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->sendMouseUp(x, 574);
    state.counters["tiles"] = double(sphere->drawnTiles.size());
    state.counters["turned"] = sphere->curTheta - 180;
}
BENCHMARK(BM_SphereDragFrame)->ArgName("tablet")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What the sphere display builds for an area whose larger side is 920 (the devices) or 2048: the
// 2:1 texture four times that side wide, stretched from a photograph and mirrored, and the
// sphere's tiles and first view.
void BM_SphereOfAPicture(benchmark::State& state) {
    const double side = double(state.range(0));
    auto picture = bitmapOf(photo(4096, 2048));
    for (auto _ : state) {
        auto sphere = rt::make<BitmapSphere>(sphereTexture(*picture, 4 * side, 2 * side).get());
        benchmark::DoNotOptimize(sphere.get());
    }
}
BENCHMARK(BM_SphereOfAPicture)->ArgName("side")->Arg(920)->Arg(2048)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_QuadMappedFrame(benchmark::State& state) {
    auto stage = stageOf(rt::DeviceProfile::iphone(), 768, 1024);
    auto picture = bitmapOf(photo(512, 512));
    BitmapTransformer mapper(512, 512);
    auto shape = rt::make<rt::Shape>();
    stage->addChild(shape.get());
    double lean = 0;
    for (auto _ : state) {
        lean = lean > 200 ? 0 : lean + 5;
        shape->graphics()->clear();
        mapper.mapBitmapData(picture.get(), {100 + lean, 100}, {668 - lean, 140}, {700, 900}, {60, 860}, shape->graphics());
        benchmark::DoNotOptimize(stage->renderImage());
    }
}
BENCHMARK(BM_QuadMappedFrame)->Unit(benchmark::kMillisecond);

void BM_PagingBetweenTwoStoredPicturesToTheFirstFrame(benchmark::State& state) {
    rt::ArtLibrary::loadDefault();
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.jpg");
    const QString b = dir.path() + QStringLiteral("/b.jpg");
    photo(1600, 1200).save(a, "JPEG", 85);
    photo(1200, 1600).save(b, "JPEG", 85);
    auto stage = stageOf(rt::DeviceProfile::iphone(), 768, 1024);
    auto box = rt::make<DarkBox>();
    stage->addChild(box.get());
    DarkBox::setUp(rt::Rectangle(0, 0, 768, 1024));
    DarkBox::show({rt::make<ImageFile>(a, QString(), ImageFile::TYPE_FLAT, false),
                   rt::make<ImageFile>(b, QString(), ImageFile::TYPE_FLAT, false)});
    for (int i = 0; i < 25; ++i) tick();
    const DarkBox::Items items = box->images;
    unsigned target = 1;
    for (auto _ : state) {
        box->showList(items, target, {});
        while (box->box_flat->imageMC->numChildren() == 0) {
            QCoreApplication::processEvents();
            rt::Clock::advance(1);
        }
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
        target = 1 - target;
    }
    DarkBox::hide();
    stage->removeChildren();
}
BENCHMARK(BM_PagingBetweenTwoStoredPicturesToTheFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CameraPhotoDownToJpeg(benchmark::State& state) {
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        photo(4000, 3000).save(&buffer, "JPEG", 90);
    }
    auto bytes = rt::make<rt::ByteArray>();
    bytes->data() = jpeg;
    for (auto _ : state) {
        bool done = false;
        DeviceImage::resizeLoadedImage([&done] { done = true; }, NAN, NAN, bytes);
        while (!done) {
            QCoreApplication::processEvents();
            rt::Clock::advance(1);
        }
        benchmark::DoNotOptimize(DeviceImage::imageBytes.get());
    }
}
BENCHMARK(BM_CameraPhotoDownToJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
