#pragma once

#include <benchmark/benchmark.h>
#include <chrono>

// An operation and its baseline timed in turn within each iteration, so that both see the same
// machine: on a shared host the speed drifts by more than the ratios being judged between runs of
// separate benchmarks. The "ratio" counter is the operation's total time over the baseline's;
// State.range(0) is the number of items each side handles.
template <typename Operation, typename Baseline>
void RunPaired(benchmark::State& State, Operation&& Op, Baseline&& Base) {
    using Clock = std::chrono::steady_clock;
    Clock::duration opTime{}, baseTime{};
    bool baseFirst = true;
    for (auto _ : State) {
        // Alternating the order keeps either side from always finding the other's data in cache.
        const auto t0 = Clock::now();
        baseFirst ? Base() : Op();
        const auto t1 = Clock::now();
        baseFirst ? Op() : Base();
        const auto t2 = Clock::now();
        opTime += baseFirst ? t2 - t1 : t1 - t0;
        baseTime += baseFirst ? t1 - t0 : t2 - t1;
        baseFirst = !baseFirst;
    }
    const double n = double(State.range(0));
    const double iterations = double(State.iterations());
    State.counters["ratio"] = double(opTime.count()) / double(baseTime.count());
    State.counters["op_ns_per_item"] = std::chrono::duration<double, std::nano>(opTime).count() / iterations / n;
    State.counters["base_ns_per_item"] = std::chrono::duration<double, std::nano>(baseTime).count() / iterations / n;
}
