// The month calendar: a month change (the grid of the next or previous month built, with its
// contents placed), and one frame of a settled month drawn on the phone's stage.
#include <benchmark/benchmark.h>

#include <QImage>

#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderContents.h"
#include "runtime/display/Stage.h"
#include "runtime/lang/Date.h"
#include "runtime/system/DeviceProfile.h"

namespace {

struct Month {
    Month() {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        stage = rt::make<rt::Stage>();
        stage->setDesignSize(768, 1024);
        const auto today = rt::make<rt::Date>(2024, 2, 9, 16);
        calendar = rt::make<Calender>(rt::Rectangle(0, 0, 600, 476), today, Calender::MONTHLY);
        auto marks = rt::make<CalenderContents>();
        marks->addContent(rt::Value(0), QStringLiteral("انتخابی"), today, today, 0xFFFFFF);
        calendar->updateCalendetContents(marks);
        calendar->setX(84);
        calendar->setY(300);
        stage->addChild(calendar.get());
    }
    ~Month() { stage->removeChild(calendar.get()); }
    rt::Ref<rt::Stage> stage;
    rt::Ref<Calender> calendar;
};

void CalendarMonthChange(benchmark::State& state) {
    Month m;
    bool forward = true;
    for (auto _ : state) {
        if (forward) m.calendar->nextMonth();
        else m.calendar->preveMonth();
        forward = !forward;
        benchmark::DoNotOptimize(m.calendar->storedBoxes.size());
    }
}
BENCHMARK(CalendarMonthChange)->Unit(benchmark::kMicrosecond);

void CalendarFrame(benchmark::State& state) {
    Month m;
    for (auto _ : state) benchmark::DoNotOptimize(m.stage->renderImage());
}
BENCHMARK(CalendarFrame)->Unit(benchmark::kMillisecond);

}  // namespace
