// The display utilities on their hot paths: one step of the kinetic scroller over a list of
// 1,000 rows (every frame of every scrollable screen runs one), and the display-list searches
// screens run when they take their parts from art, over a tree of 2,000 objects.
#include <benchmark/benchmark.h>

#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/time/Clock.h"

namespace {

// A list of `rows` rows, each a sprite with a background and two bars standing in for its texts.
rt::Ref<rt::Sprite> listOf(int rows) {
    auto list = rt::make<rt::Sprite>();
    for (int i = 0; i < rows; ++i) {
        auto row = rt::make<rt::Sprite>();
        row->graphics()->beginFill(i % 2 ? 0xEEF2F6 : 0xFFFFFF);
        row->graphics()->drawRect(0, 0, 320, 64);
        row->graphics()->beginFill(0x1F5F8B);
        row->graphics()->drawRect(16, 12, 200, 16);
        row->graphics()->drawRect(16, 36, 120, 12);
        row->graphics()->endFill();
        row->setY(i * 64);
        list->addChild(row.get());
    }
    return list;
}

struct ScrollScene {
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>();
    rt::Ref<rt::Sprite> holder = rt::make<rt::Sprite>();
    rt::Ref<rt::Sprite> list = listOf(1000);
    rt::Ref<ScrollQV> scroller;

    ScrollScene() {
        stage->setDesignSize(320, 568);
        stage->addChild(holder.get());
        holder->addChild(list.get());
        // A free vertical axis, as the page engine's lists use: the list is measured every frame.
        scroller = rt::make<ScrollQV>(list.get(), rt::Rectangle(0, 0, 320, 568), std::nullopt, true);
        rt::Clock::advance(1);  // the mask
    }
    ~ScrollScene() { stage->removeChildren(); }
};

// One frame of a gliding list: measure the content, damp, spring, move, place the bar.
void BM_ScrollerFrameStepOver1000Rows(benchmark::State& state) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    ScrollScene scene;
    auto frame = rt::make<rt::Event>(rt::Event::ENTER_FRAME);
    for (auto _ : state) {
        scene.scroller->stepSlide(0, -30);  // keeps it gliding
        scene.list->dispatchEvent(frame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollerFrameStepOver1000Rows);

// One pointer move of a claimed drag, from the stage's input to the list's new position.
void BM_ScrollerDragMoveOver1000Rows(benchmark::State& state) {
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    ScrollScene scene;
    double y = 400;
    scene.stage->sendMouseDown(160, y);
    for (int i = 0; i < 3; ++i) {
        scene.stage->sendMouseMove(160, y -= 15);
        rt::Clock::advance(34);
    }
    double dy = -2;
    for (auto _ : state) {
        y += dy;
        if (y < 100 || y > 500) dy = -dy;
        scene.stage->sendMouseMove(160, y);
    }
    scene.stage->sendMouseUp(160, y);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollerDragMoveOver1000Rows);

class Target : public rt::Sprite {};

// 2,000 objects: 20 sections of 10 rows, each row a clip holding 8 shapes and a named part;
// one Target deep in the last row.
struct Tree {
    rt::Ref<rt::MovieClip> root = rt::make<rt::MovieClip>();
    int objects = 0;
    Tree() {
        for (int s = 0; s < 20; ++s) {
            auto section = rt::make<rt::MovieClip>();
            section->setName(QStringLiteral("section"));
            root->addChild(section.get());
            ++objects;
            for (int r = 0; r < 10; ++r) {
                auto row = rt::make<rt::MovieClip>();
                row->setName(QStringLiteral("row"));
                section->addChild(row.get());
                ++objects;
                for (int k = 0; k < 8; ++k, ++objects) row->addChild(rt::make<rt::Shape>().get());
                auto part = rt::make<rt::MovieClip>();
                part->setName(QStringLiteral("icon"));
                row->addChild(part.get());
                ++objects;
            }
        }
        auto last = dynamic_cast<rt::MovieClip*>(dynamic_cast<rt::MovieClip*>(root->getChildAt(19))->getChildAt(9));
        last->addChild(rt::make<Target>().get());
    }
};

void BM_ObjFindThisClassDeepIn2000(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) benchmark::DoNotOptimize(Obj::findThisClass<Target>(tree.root.get(), true));
    state.SetLabel(std::to_string(tree.objects + 1) + " objects, match last");
}
BENCHMARK(BM_ObjFindThisClassDeepIn2000);

void BM_ObjFindAllClassIn2000(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) benchmark::DoNotOptimize(Obj::findAllClass<rt::MovieClip>(tree.root.get()));
}
BENCHMARK(BM_ObjFindAllClassIn2000);

void BM_ObjGetAllChildsIn2000(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) benchmark::DoNotOptimize(Obj::getAllChilds(QStringLiteral("icon"), tree.root.get()));
}
BENCHMARK(BM_ObjGetAllChildsIn2000);

void BM_ObjGetChildInIn2000(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) benchmark::DoNotOptimize(Obj::getChildIn(QStringLiteral("icon"), tree.root.get()));
}
BENCHMARK(BM_ObjGetChildInIn2000);

}  // namespace
