/*
 * Reads the calling thread's allocation count, kept by the counting operator new.
 */
#include "FrameThreadAllocations.hpp"

#include "support/CountingNew.hpp"

namespace quendrel::testing_support {
long allocationsOnThisThread() { return counting_new::onThisThread; }
}  // namespace quendrel::testing_support
