// The pads: a frame of a pen stroke (the finger's move, the pen's ten sub-steps and the screen
// drawn), the capture 200 ms after a stroke, a capture at resolution 2 of a full-screen pad
// covered with strokes, and a frame of a text pad holding a long Persian text.
#include <benchmark/benchmark.h>

#include <QImage>

#include "Lang.h"
#include "drawPad/DrawPad.h"
#include "drawPad/Paper.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "textPad/TextPad.h"
#include "BenchApplication.h"

namespace {

using benchapp::tick;

rt::Ref<rt::Stage> padStage() {
    rt::ArtLibrary::loadDefault();
    Lang::load(QStringLiteral("Data/language.xml"));
    auto stage = rt::make<rt::Stage>();
    stage->setDesignSize(768, 1024);
    return stage;
}

rt::Ref<DrawPad> padOn(rt::Stage& stage, const rt::Rectangle& area) {
    auto pad = rt::make<DrawPad>(0xFFFFFF, area);
    stage.addChild(pad.get());
    return pad;
}

// A zig-zag stroke of `moves` finger moves, one per frame, across the pad.
void zigzag(rt::Stage& stage, const DrawPad& pad, int row, int moves) {
    const rt::Point start = pad.localToGlobal(rt::Point(40, 120 + row * 24 % 600));
    stage.sendMouseDown(start.x, start.y);
    for (int i = 1; i <= moves; ++i) {
        stage.sendMouseMove(start.x + i * 600.0 / moves, start.y + (i % 2 ? 20 : -20));
        tick();
    }
    stage.sendMouseUp(start.x + 600, start.y);
}

void BM_PenStrokeFrame(benchmark::State& state) {
    auto stage = padStage();
    auto pad = padOn(*stage, rt::Rectangle(0, 96, 768, 800));
    const rt::Point start = pad->localToGlobal(rt::Point(40, 300));
    int step = 0;
    stage->sendMouseDown(start.x, start.y);
    for (auto _ : state) {
        if (++step == 40) {  // a new stroke every 40 frames, the last one captured
            state.PauseTiming();
            stage->sendMouseUp(start.x, start.y);
            rt::Clock::advance(200);
            stage->sendMouseDown(start.x, start.y);
            step = 0;
            state.ResumeTiming();
        }
        stage->sendMouseMove(start.x + step * 16, start.y + (step % 2 ? 30 : -30));
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->sendMouseUp(start.x, start.y);
    stage->removeChildren();
}
BENCHMARK(BM_PenStrokeFrame)->Unit(benchmark::kMillisecond);

void BM_CaptureAfterStroke(benchmark::State& state) {
    auto stage = padStage();
    auto pad = padOn(*stage, rt::Rectangle(0, 96, 768, 800));
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zigzag(*stage, *pad, row++, 20);
        state.ResumeTiming();
        rt::Clock::advance(200);  // the capture, and the idle frames before it
    }
    stage->removeChildren();
}
BENCHMARK(BM_CaptureAfterStroke)->Unit(benchmark::kMillisecond);

void BM_FullScreenCaptureAtResolution2(benchmark::State& state) {
    auto stage = padStage();
    auto pad = padOn(*stage, rt::Rectangle(0, 0, 768, 1024 - 104));
    for (int row = 0; row < 25; ++row) zigzag(*stage, *pad, row, 20);
    rt::Clock::advance(200);
    for (auto _ : state) benchmark::DoNotOptimize(pad->myPaper->exportBitmap(false, false, 2));
    stage->removeChildren();
}
BENCHMARK(BM_FullScreenCaptureAtResolution2)->Unit(benchmark::kMillisecond);

void BM_TextPadFrame(benchmark::State& state) {
    auto stage = padStage();
    auto pad = rt::make<TextPad>(rt::Rectangle(0, 0, 720, 760));
    pad->setY(120);
    stage->addChild(pad.get());
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("بازگشت به نامه شماره ۱۴۰۵/۱۱/۳۷ درباره گزارش بایگانی، خواهشمند است دستور فرمایید "
                               "فهرست پرونده‌ها به واحد مالی ارسال شود.\r");
    pad->setText(text);
    tick();
    for (auto _ : state) {
        tick();
        benchmark::DoNotOptimize(stage->renderImage());
    }
    stage->removeChildren();
}
BENCHMARK(BM_TextPadFrame)->Unit(benchmark::kMillisecond);

}  // namespace
