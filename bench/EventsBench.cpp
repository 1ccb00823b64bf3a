// Event dispatch through a deep parent chain, and timer churn under the clock.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Timer.h"

namespace {

class Node : public rt::EventDispatcher {
public:
    // Supplies the link from which a dispatch finds its way up the chain.
    rt::EventDispatcher* eventParent() const override { return parent; }
    // A plain pointer that owns nothing; the benchmark's vector of references keeps the parents
    // alive.
    Node* parent = nullptr;
    int hits = 0;
    void onEvent(rt::Event&) { ++hits; }
};

void BM_DispatchThrough20Levels(benchmark::State& state) {
    std::vector<rt::Ref<Node>> chain;
    for (int i = 0; i < 20; ++i) {
        auto n = rt::make<Node>();
        // Built from the root down: node 0 has no parent and node 19, the last, is the leaf.
        if (!chain.empty()) n->parent = chain.back().get();
        chain.push_back(n);
    }
    // Every level listens in capture and bubble phases.
    for (auto& n : chain) {
        n->addEventListener(u"ping"_qs, n.get(), &Node::onEvent, true);
        n->addEventListener(u"ping"_qs, n.get(), &Node::onEvent, false);
    }
    Node* leaf = chain.back().get();
    for (auto _ : state) leaf->dispatchEvent(rt::make<rt::Event>(u"ping"_qs, true));
    // One item is one whole dispatch, however many listeners it reaches.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchThrough20Levels);

void BM_TimerChurn(benchmark::State& state) {
    const int timers = int(state.range(0));
    for (auto _ : state) {
        // Declared before the timers' vector, so it outlives the listeners that hold a reference
        // to it.
        int fired = 0;
        std::vector<rt::Ref<rt::Timer>> all;
        for (int i = 0; i < timers; ++i) {
            // The first argument runs from 10 to 59; three times 59 is 177, inside the 200 the
            // clock advances below.
            auto t = rt::make<rt::Timer>(10 + i % 50, 3);
            t->addEventListener(rt::TimerEvent::TIMER, [&fired](rt::Event&) { ++fired; });
            t->start();
            all.push_back(t);
        }
        for (int i = 0; i < timers; i += 2) all[size_t(i)]->stop();  // half cancelled early
        rt::Clock::advance(200);
        benchmark::DoNotOptimize(fired);
    }
    // Stopped timers count as items too: 100 for each iteration of the first run, though 50 were
    // cancelled.
    state.SetItemsProcessed(state.iterations() * timers);
}
BENCHMARK(BM_TimerChurn)->Arg(100)->Arg(1000);

void BM_TimeoutScheduleAndCancel(benchmark::State& state) {
    for (auto _ : state) {
        // Cancelled before the clock moves, so only the bookkeeping is timed and the callback
        // never runs.
        unsigned id = rt::setTimeout([] {}, 1000);
        rt::clearTimeout(id);
    }
}
BENCHMARK(BM_TimeoutScheduleAndCancel);

}  // namespace
