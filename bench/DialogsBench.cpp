// The image viewer: opening it on a stored 2000 x 1500 photograph until the first drawn frame
// that shows the picture fitted in the window, and a drawn frame of a two-finger zoom on it. The
// photo library in the large window: 24 photographs of 2000 x 1500 from the first drawn frame of
// the window to every picture shown.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "BenchApplication.h"
#include "PopMenu1.h"
#include "Tolvar/Obj.h"
#include "delmora/dialogs/ImageManager.h"
#include "delmora/dialogs/PhotoLibraryDM.h"
#include "delmora/dialogs/PhotoLibraryGrid.h"
#include "runtime/media/CameraRoll.h"
#include "runtime/media/ImagePicker.h"
#include "netManager/ImageLoader.h"
#include "runtime/display/Bitmap.h"
#include "runtime/storage/File.h"

namespace {

// A photograph-like picture (a gradient, so the JPEG is not trivially small).
QString storedPhotograph() {
    const QString path = rt::File::documentsDirectory()->nativePath() + QStringLiteral("/bench/photo-2000x1500.jpg");
    if (QFile::exists(path)) return path;
    QImage image(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 255 / 2000, y * 255 / 1500, (x ^ y) & 0xFF));
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "JPG", 85);
    return path;
}

bool pictureShown() {
    return ImageManager::imageLoader && Obj::findThisClass<rt::Bitmap>(ImageManager::imageLoader.get(), true);
}

// Opens the viewer and steps frames (letting file reads finish) until the picture is drawn in it.
void openViewer(rt::Stage& stage, const QString& path) {
    ImageManager::show(path, QStringLiteral("تصویر"));
    while (!pictureShown()) {
        benchapp::tick();
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(stage.renderImage());
}

void BM_ImageViewerOpen2000x1500(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    const QString path = storedPhotograph();
    for (auto _ : state) {
        openViewer(*app.stage, path);
        state.PauseTiming();
        PopMenu1::close();
        for (int i = 0; i < 12; ++i) benchapp::tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImageViewerOpen2000x1500)->Unit(benchmark::kMillisecond);

void BM_ImageViewerZoomFrame(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    rt::Stage& stage = *app.stage;
    openViewer(stage, storedPhotograph());
    for (int i = 0; i < 12; ++i) benchapp::tick();
    const rt::Rectangle area = ImageManager::imageLoader->getBounds(&stage);
    const double cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    stage.sendTouchBegin(1, cx - 50, cy);
    benchapp::tick();
    stage.sendTouchBegin(2, cx + 50, cy);
    benchapp::tick();
    int step = 0;
    for (auto _ : state) {
        // The fingers spread and close again, between one and four times as large.
        const double d = 100 + 300 * std::abs(((step++ % 40) - 20) / 20.0);
        stage.sendTouchMove(1, cx - d / 2, cy);
        stage.sendTouchMove(2, cx + d / 2, cy);
        benchapp::tick();
        benchmark::DoNotOptimize(stage.renderImage());
    }
    stage.sendTouchEnd(2, cx, cy);
    stage.sendTouchEnd(1, cx, cy);
    PopMenu1::close();
}
BENCHMARK(BM_ImageViewerZoomFrame)->Unit(benchmark::kMillisecond);

void BM_PhotoLibraryOf24PicturesShown(benchmark::State& state) {
    benchapp::Application app;
    app.start();
    const QString photograph = storedPhotograph();
    QDir(rt::CameraRoll::libraryFolder()).removeRecursively();
    for (int i = 0; i < 24; ++i)
        QFile::copy(photograph, rt::CameraRoll::libraryFolder() + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    auto roll = rt::make<rt::CameraRoll>();
    for (auto _ : state) {
        roll->browseForImage();
        benchapp::tick();
        benchmark::DoNotOptimize(app.stage->renderImage());  // the window's first frame
        while (!PhotoLibraryDM::grid() || !PhotoLibraryDM::grid()->complete()) {
            benchapp::tick();
            benchmark::DoNotOptimize(app.stage->renderImage());
        }
        state.PauseTiming();
        rt::ImagePicker::current()->cancel();
        for (int i = 0; i < 12; ++i) benchapp::tick();
        state.ResumeTiming();
    }
    QDir(rt::CameraRoll::libraryFolder()).removeRecursively();
}
BENCHMARK(BM_PhotoLibraryOf24PicturesShown)->Unit(benchmark::kMillisecond);

}  // namespace
