#pragma once
// The loading screen's countdown. The ads component shortens it from the ad
// network's event thread while the frame loop counts it down, so it is atomic:
// count down with Timer.fetch_sub(dt), which cannot lose a store made between
// the read and the write.
#include <atomic>

namespace quendrel {

class LoadingScript {
public:
    // Seconds left on the loading screen; 5 when the type is first used.
    static inline std::atomic<float> Timer{5.f};
};

}  // namespace quendrel
