/*
 * Reads the shared allocation counter; tests compare two readings around some work.
 */
#include "CountedAllocations.hpp"

#include "support/CountingNew.hpp"

namespace quendrel::testing_support {
long allocationsSoFar() { return counting_new::everywhere.load(std::memory_order_relaxed); }
}  // namespace quendrel::testing_support
