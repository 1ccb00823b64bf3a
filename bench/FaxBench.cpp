// The fax form: opening it in the large window for a letter (the form built from its art, its
// labels shaped, the number box given its editor, the window laid out over a blurred picture of
// the screen), and one frame of the window's opening drawn.
#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchApplication.h"
#include "PopMenu1.h"
#include "delmora/fax/FaxManager.h"
#include "delmora/fax/FaxPage.h"
#include "webService/types/InboxModel.h"

namespace {

using benchapp::tick;

struct App : benchapp::Application {
    App() { start(); }
    ~App() {
        PopMenu1::close();
        for (int i = 0; i < 12; ++i) tick();
        FaxManager::faxPage = nullptr;
        FaxManager::letterModel = nullptr;
    }
};

rt::Ref<InboxModel> letter() {
    auto mail = rt::make<InboxModel>();
    mail->LetterCode = QStringLiteral("bench-letter");
    mail->LetterNumber = QStringLiteral("1405/11/37");
    return mail;
}

void BM_OpenTheFaxForm(benchmark::State& state) {
    App app;
    const auto mail = letter();
    for (auto _ : state) FaxManager::fax(mail);
}
BENCHMARK(BM_OpenTheFaxForm)->Unit(benchmark::kMillisecond);

void BM_FaxFormOpeningFrame(benchmark::State& state) {
    App app;
    const auto mail = letter();
    FaxManager::fax(mail);
    auto window = PopMenu1::ME1.lock();
    for (auto _ : state) {
        if (window->currentFrame() == window->totalFrames()) {
            state.PauseTiming();
            PopMenu1::close();
            for (int i = 0; i < 12; ++i) tick();
            FaxManager::fax(mail);
            state.ResumeTiming();
        }
        tick();
        benchmark::DoNotOptimize(app.stage->renderImage());
    }
}
BENCHMARK(BM_FaxFormOpeningFrame)->Unit(benchmark::kMillisecond);

}  // namespace
