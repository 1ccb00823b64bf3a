// The pop-up windows: opening the small window with a pick list of 30 buttons (the blurred picture
// of the screen, the layout and the window's set-up), the same list as new content of the open
// window, one frame of the opening animation drawn, and laying out a column of 300 buttons.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "PopMenu2.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"

namespace {

using benchapp::tick;

// The application on a phone, started on its home screen.
struct App : benchapp::Application {
    App() { start(); }
    ~App() {
        PopMenu2::close();
        for (int i = 0; i < 4; ++i) tick();
    }
};

rt::Ref<PopMenuContent> list(int n) {
    std::vector<rt::Value> buttons;
    for (int i = 0; i < n; ++i) buttons.emplace_back(QStringLiteral("متن ارجاع شماره %1 برای اقدام").arg(i));
    return rt::make<PopMenuContent>(QStringLiteral("یک متن را انتخاب کنید"), nullptr, buttons, nullptr,
                                    std::vector<uint32_t>{2});
}

// An opening of the closed window: the picture of the screen behind it, the layout and the set-up.
void BM_PopMenu2PopUpOf30Buttons(benchmark::State& state) {
    App app;
    const auto content = list(30);
    for (auto _ : state) {
        state.PauseTiming();
        PopMenu2::close();
        for (int i = 0; i < 4; ++i) tick();
        state.ResumeTiming();
        PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content);
    }
}
BENCHMARK(BM_PopMenu2PopUpOf30Buttons)->Unit(benchmark::kMillisecond);

// New content in the open window (a wait box answered with a list): the layout and the set-up.
void BM_PopMenu2NewContentOf30Buttons(benchmark::State& state) {
    App app;
    const auto content = list(30);
    PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content);
    for (auto _ : state) PopMenu2::popUp(QStringLiteral("انتخاب"), nullptr, content);
}
BENCHMARK(BM_PopMenu2NewContentOf30Buttons)->Unit(benchmark::kMillisecond);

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
