// The shell's small elements on a drawn stage: a frame of the avatar header while its unread
// badge pops in and a clock runs beside it, and a frame of a login box being typed into (the
// native editor takes a key, the field and its shaped copy follow).
#include <benchmark/benchmark.h>

#include <QImage>

#include "Tolvar/FarsiInputCorrection.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/displayElements/PopNumber.h"
#include "delmora/displayElements/UnReadLettersNumber.h"
#include "delmora/pages/profileInfo/AvatarAndNamePage.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/text/StageText.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"

namespace {

template <class T>
rt::Ref<T> made(const QString& className) {
    rt::Ref<rt::Object> o = rt::ClassRegistry::create(className);
    return rt::Ref<T>(dynamic_cast<T*>(o.get()));
}

rt::Ref<rt::Stage> phoneStage() {
    rt::ArtLibrary::loadDefault();
    auto stage = rt::make<rt::Stage>();
    stage->setScreenSize(750, 1334);
    stage->setDesignSize(768, 1024);
    return stage;
}

void frame(rt::Stage& stage) {
    rt::Clock::advance(1000.0 / rt::Clock::frameRate());
    benchmark::DoNotOptimize(stage.renderImage());
}

void BM_AvatarHeaderBadgeFrame(benchmark::State& state) {
    auto stage = phoneStage();
    auto header = made<AvatarAndNamePage>(QStringLiteral("delmora.pages.profileInfo.AvatarAndNamePage"));
    header->setX(24);
    header->setY(120);
    stage->addChild(header.get());
    auto clock = rt::ClassRegistry::create(QStringLiteral("clock.Clock")).cast<rt::DisplayObject>();
    clock->setX(384);
    clock->setY(500);
    stage->addChild(clock.get());
    PopNumber* badge = dynamic_cast<UnReadLettersNumber*>(header->getChildByName(QStringLiteral("unread_mc")))->myNumber.get();
    unsigned n = 1;
    for (auto _ : state) {
        if (badge->currentFrame() == badge->totalFrames() || badge->currentFrame() == 1) {
            badge->setUp(++n % 40, true);
            badge->randomSeed = 0;  // no idle frames: every frame moves the badge
        }
        frame(*stage);
    }
    state.SetLabel("750 x 1334, header card, picture, popping badge, clock, drawn");
}
BENCHMARK(BM_AvatarHeaderBadgeFrame)->Unit(benchmark::kMillisecond);

void BM_LoginBoxTypingFrame(benchmark::State& state) {
    auto stage = phoneStage();
    auto box = made<InputTexts>(QStringLiteral("InputTexts1"));
    box->setX(84);
    box->setY(400);
    stage->addChild(box.get());
    box->setUp(false, QStringLiteral("default"), true);
    box->editor()->focuseOnStageText();
    const QString letters = QString::fromUtf16(u"سلامدلمورا");
    int i = 0;
    for (auto _ : state) {
        const QChar c = letters[i++ % letters.size()];
        stage->sendKeyDown(c.unicode(), c.unicode(), QString(c));
        stage->sendKeyUp(c.unicode(), c.unicode(), QString(c));
        if (i % 30 == 0) {  // a line of thirty letters, then a fresh one
            state.PauseTiming();
            box->editor()->nativeEditor()->setText(QString());
            state.ResumeTiming();
        }
        frame(*stage);
    }
    state.SetLabel("750 x 1334, a key into the native editor and a drawn frame");
}
BENCHMARK(BM_LoginBoxTypingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
