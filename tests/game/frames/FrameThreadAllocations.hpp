#pragma once
// Every operator new of this test program is counted per thread, so a test can
// ask how many allocations the frame thread made while other threads (the
// settings writer, the services' workers) go on with their own.
namespace quendrel::testing_support {

long allocationsOnThisThread();

}  // namespace quendrel::testing_support
