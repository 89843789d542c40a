#pragma once
// Every operator new of the render test program is counted, so a test can ask
// how many allocations a piece of work made.
namespace quendrel::testing_support {

long allocationsSoFar();

}  // namespace quendrel::testing_support
