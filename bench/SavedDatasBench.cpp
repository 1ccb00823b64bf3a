// The key-value store with 10,000 values of 4 KB: the saves as the main thread sees them, the
// writer's work until every save is in the file, and loads from this run and from the last.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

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

// The main thread's own processor time, which a busy machine's scheduling does not add to.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Until every one of the 10,000 saves is in the file. worst_save_ms is the longest a single save
// call took on the wall clock, worst_save_cpu_ms the most processor time one took on the main
// thread (the wall clock also counts the moments the system gave the processor to others).
void BM_SavedDatas2_SaveAndWrite10k(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto values = makeValues();
    Clock::duration worst{};
    double worstCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        for (int i = 0; i < kValues; ++i) {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMs();
            SavedDatas2::save(idOf(i), rt::Value(values[size_t(i)]));
            worstCpu = std::max(worstCpu, threadCpuMs() - cpuStart);
            worst = std::max(worst, Clock::now() - start);
        }
        SavedDatas2::finishWrites(600000);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.counters["worst_save_ms"] = std::chrono::duration<double, std::milli>(worst).count();
    state.counters["worst_save_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_SavedDatas2_SaveAndWrite10k)->Unit(benchmark::kMillisecond)->Iterations(3);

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
