// The pop-up windows: opening the small window with a pick list of 30 buttons (the blurred picture
// of the screen, the layout and the window's set-up), one frame of the opening animation drawn,
// and laying out a column of 300 buttons.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "DelmoraMain.h"
#include "PopMenu2.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace {

void tick() {
    const quint64 start = rt::Clock::frameCount();
    while (rt::Clock::frameCount() == start) rt::Clock::advance(1);
}

// The application on a phone, started on its home screen, in a temporary application folder.
struct App {
    App() {
        rt::ArtLibrary::loadDefault();
        shipped = rt::Paths::applicationDirectory();
        QDir().mkpath(dir.path() + QStringLiteral("/Data"));
        for (const char* file : {"application.xml", "language.xml", "data.xml"})
            QFile::copy(shipped + QStringLiteral("/Data/") + QLatin1String(file),
                        dir.path() + QStringLiteral("/Data/") + QLatin1String(file));
        QFile config(dir.path() + QStringLiteral("/Data/config.xml"));
        config.open(QIODevice::WriteOnly);
        config.write("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>");
        config.close();
        rt::Paths::setApplicationDirectory(dir.path());
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        root = stage->createMainTimeline(QStringLiteral("DelmoraMain"));
        for (int i = 0; i < 40; ++i) tick();
    }
    ~App() {
        PopMenu2::close();
        for (int i = 0; i < 4; ++i) tick();
        if (auto* main = dynamic_cast<DelmoraMain*>(root.get())) main->unLoad();
        rt::Paths::setApplicationDirectory(shipped);
    }
    QTemporaryDir dir;
    QString shipped;
    rt::Ref<rt::Stage> stage;
    rt::Ref<rt::Object> root;
};

rt::Ref<PopMenuContent> list(int n) {
    std::vector<rt::Value> buttons;
    for (int i = 0; i < n; ++i) buttons.emplace_back(QStringLiteral("متن ارجاع شماره %1 برای اقدام").arg(i));
    return rt::make<PopMenuContent>(QStringLiteral("یک متن را انتخاب کنید"), nullptr, buttons, nullptr,
                                    std::vector<uint32_t>{2});
}

void BM_PopMenu2PopUpOf30Buttons(benchmark::State& state) {
    App app;
    const auto content = list(30);
    for (auto _ : state) PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content);
}
BENCHMARK(BM_PopMenu2PopUpOf30Buttons)->Unit(benchmark::kMillisecond);

void BM_PopMenu2OpeningFrame(benchmark::State& state) {
    App app;
    const auto content = list(30);
    auto window = PopMenu2::ME2.lock();
    for (auto _ : state) {
        if (window->currentFrame() == window->totalFrames()) {
            state.PauseTiming();
            PopMenu2::close();
            for (int i = 0; i < 4; ++i) tick();
            PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content);
            state.ResumeTiming();
        }
        tick();
        benchmark::DoNotOptimize(app.stage->renderImage());
    }
}
BENCHMARK(BM_PopMenu2OpeningFrame)->Unit(benchmark::kMillisecond);

void BM_LayOutOf300Buttons(benchmark::State& state) {
    App app;
    const auto content = list(300);
    auto column = PopMenu2::ME2.lock()->myContent;
    for (auto _ : state) column->setUp(content);
}
BENCHMARK(BM_LayOutOf300Buttons)->Unit(benchmark::kMillisecond);

}  // namespace
