#pragma once
// CPU seconds spent by the calling thread: benchmarks time frames by it, so other work on a
// loaded machine does not count against the frame.

#include <ctime>

namespace isle_bench {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace isle_bench
