#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "BenchProcesses.h"
#include "EmptyWindow.h"
#include "runtime/time/Clock.h"

int main(int argc, char** argv) {
    // The start benchmark runs this program again as the empty window it compares with.
    if (benchapp::isEmptyWindowRun(argc, argv)) return benchapp::runEmptyWindow(argc, argv);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    rt::Clock::useVirtualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchapp::endProcesses();
    return 0;
}
