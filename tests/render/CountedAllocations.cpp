/*
 * Hands tests the shared allocation counter's current reading.
 */
#include "CountedAllocations.hpp"

#include "support/AllocationCounter.hpp"

namespace quendrel::testing_support {
// Signed, so subtracting two readings cannot wrap around.
long allocationsSoFar() { return static_cast<long>(alloc_count::now()); }
}  // namespace quendrel::testing_support
