#pragma once
// The calling thread's CPU time: what a benchmark charges to the frame thread
// alone, while the software GL driver and Bullet's helpers run on others.
#include <ctime>

namespace quendrel::bench {

inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace quendrel::bench
