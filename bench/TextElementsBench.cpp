// The page elements of this folder: filling a paragraph element with a long Persian paragraph
// (shaping, line breaking, the picture and the scroller), and one frame of a side-menu drag.
#include <benchmark/benchmark.h>

#include "Tolvar/UnicodeStatic.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"
#include "sliderMenu/SliderManager.h"

namespace {

QString longParagraph() {
    const QString sentence = QString::fromUtf16(
        u"نامهٔ شمارهٔ ۱۲۴۵ دربارهٔ برگزاری جلسهٔ هماهنگی واحدهای استانی در روز دوشنبه ساعت ده صبح است. ");
    QString text;
    while (text.size() < 1500) text += sentence;
    return text;
}

void BM_TextParagFillLongParagraph(benchmark::State& state) {
    rt::ArtLibrary::loadDefault();
    auto stage = rt::make<rt::Stage>();
    rt::Ref<rt::Object> o = rt::ClassRegistry::create(QStringLiteral("TextParag1"));
    rt::Ref<TextParag> paragraph(dynamic_cast<TextParag*>(o.get()));
    stage->addChild(paragraph.get());
    const QString text = longParagraph();
    for (auto _ : state) {
        paragraph->setUp(text);
        UnicodeStatic::resetTemp();  // every fill shapes afresh
    }
    state.SetLabel("1,500 characters, 720 units wide, picture and scroller");
}
BENCHMARK(BM_TextParagFillLongParagraph)->Unit(benchmark::kMillisecond);

void BM_SideMenuDragFrame(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    stage->setScreenSize(768, 1024);
    stage->setDesignSize(768, 1024);
    auto root = rt::make<rt::MovieClip>();
    stage->addChild(root.get());
    auto menu = rt::make<rt::MovieClip>();
    menu->graphics()->beginFill(0xffffff);
    menu->graphics()->drawRect(0, 0, 600, 1024);
    menu->graphics()->endFill();
    menu->setTimeline(10);
    menu->setX(768);
    root->addChild(menu.get());
    SliderManager::setMenu(menu.get(), 600, SliderManager::RIGHT_MENU, true, false);
    stage->sendMouseDown(760, 500);
    double x = 760;
    for (auto _ : state) {
        x = x > 300 ? x - 7 : 760;
        stage->sendMouseMove(x, 500);
        rt::Clock::advance(1000.0 / rt::Clock::frameRate());  // one frame: the menu eases and shows its frame
    }
    stage->sendMouseUp(x, 500);
    SliderManager::reset();
}
BENCHMARK(BM_SideMenuDragFrame);

}  // namespace
