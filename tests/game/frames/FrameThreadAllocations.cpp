/*
 * Returns the calling thread's running allocation count, signed so that two readings subtract
 * plainly.
 */
#include "FrameThreadAllocations.hpp"

#include "support/AllocationCounter.hpp"

namespace quendrel::testing_support {
long allocationsOnThisThread() { return static_cast<long>(alloc_count::onThisThread); }
}  // namespace quendrel::testing_support
