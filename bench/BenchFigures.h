#pragma once
// Figures the benchmarks report beside their anchors: the processor time of the calling thread
// (the machine is shared, so wall time says little of one thread's work) and the median of rounds.
#include <algorithm>
#include <ctime>
#include <vector>

namespace benchapp {

/// Processor time of the calling thread, in milliseconds.
inline double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

/// The middle of the values (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace benchapp
