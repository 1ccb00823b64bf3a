// The key-value store with 10,000 values of 4 KB: the saves as the main thread sees them, the
// worst single save beside the time until every save is in the file, and loads from this run and
// from the last.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "dataManager/SavedDatas2.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/Paths.h"

namespace {

constexpr int kValues = 10000;

QString idOf(int i) { return QStringLiteral("GetInboxByFolder_%1_page%2").arg(i % 97).arg(i); }

rt::Ref<rt::ByteArray> valueOf(int i) {
    QByteArray bytes(4096, char(i % 251));
    bytes[0] = char(i & 0xff);
    bytes[1] = char((i >> 8) & 0xff);
    return rt::ByteArray::fromBytes(bytes);
}

// A store of its own in a fresh folder for the life of the object.
class FreshStore {
public:
    FreshStore() : saved_(rt::Paths::storageRoot()) {
        SavedDatas2::close();
        rt::Paths::setStorageRoot(dir_.path());
        SavedDatas2::setUp();
    }
    ~FreshStore() {
        SavedDatas2::close();
        rt::Paths::setStorageRoot(saved_);
    }
    static void saveAll(const std::vector<rt::Ref<rt::ByteArray>>& values) {
        for (int i = 0; i < kValues; ++i) SavedDatas2::save(idOf(i), rt::Value(values[size_t(i)]));
    }

private:
    QString saved_;
    QTemporaryDir dir_;
};

std::vector<rt::Ref<rt::ByteArray>> makeValues() {
    std::vector<rt::Ref<rt::ByteArray>> values;
    for (int i = 0; i < kValues; ++i) values.push_back(valueOf(i));
    return values;
}

// What a caller waits for: 10,000 save calls on the main thread (the writer runs meanwhile).
void BM_SavedDatas2_Save10k(benchmark::State& state) {
    auto values = makeValues();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        FreshStore::saveAll(values);
        state.PauseTiming();
        SavedDatas2::finishWrites(600000);
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SavedDatas2_Save10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Processor time of the main thread alone, and of the whole process (the writer's thread too):
// other programs' work adds to neither (on a virtual machine, moments the host takes the
// processor away may still count).
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double msBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// 10,000 saves, one by one, with the main thread's events run after every 50 (as an application
// runs its loop between saves: a save then often finds the writer idle and starts the next batch),
// then the wait until every one is in the file. Each repetition is one run on a fresh store; the
// machine is shared, so the runs are repeated and their min and median reported (the min is the
// quietest run). Counters of a run:
//   worst_save_ms      the longest single save call on the wall clock
//   worst_save_cpu_ms  the most processor time one save call took on the main thread (the wall
//                      clock also counts moments the system gave the processor to others)
//   on_disk_ms         from the first save until all 10,000 are written and synced
//   on_disk_cpu_ms     processor time of the whole process meanwhile (main thread and writer)
void BM_SavedDatas2_SaveAndWrite10k(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto values = makeValues();
    double worst = 0, worstCpu = 0, onDisk = 0, onDiskCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        const auto begin = Clock::now();
        const double processBegin = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < kValues; ++i) {
            const auto start = Clock::now();
            const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            SavedDatas2::save(idOf(i), rt::Value(values[size_t(i)]));
            worstCpu = std::max(worstCpu, cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
            worst = std::max(worst, msBetween(start, Clock::now()));
            if (i % 50 == 49) QCoreApplication::processEvents();
        }
        if (!SavedDatas2::finishWrites(600000)) state.SkipWithError("the saves were not all written");
        onDisk = msBetween(begin, Clock::now());
        onDiskCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBegin;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.counters["worst_save_ms"] = worst;
    state.counters["worst_save_cpu_ms"] = worstCpu;
    state.counters["on_disk_ms"] = onDisk;
    state.counters["on_disk_cpu_ms"] = onDiskCpu;
}
BENCHMARK(BM_SavedDatas2_SaveAndWrite10k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->UseRealTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// 10,000 loads of values saved in this run (the newest held in memory, the rest read back from
// the write file).
void BM_SavedDatas2_Load10kThisRun(benchmark::State& state) {
    auto values = makeValues();
    FreshStore store;
    FreshStore::saveAll(values);
    SavedDatas2::finishWrites(600000);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(SavedDatas2::load(idOf(i)));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SavedDatas2_Load10kThisRun)->Unit(benchmark::kMillisecond);

// 10,000 loads after a restart: every value from the read file.
void BM_SavedDatas2_Load10kLastRun(benchmark::State& state) {
    auto values = makeValues();
    FreshStore store;
    FreshStore::saveAll(values);
    SavedDatas2::close();
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(SavedDatas2::load(idOf(i)));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SavedDatas2_Load10kLastRun)->Unit(benchmark::kMillisecond);

}  // namespace
