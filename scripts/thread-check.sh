#!/usr/bin/env bash
# Builds the online-services tests with ThreadSanitizer and runs them: the ad
# networks deliver their events from worker threads while the frame loop runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DQUENDREL_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target test_game_services test_engine_platform_services
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$build/test_game_services" --gtest_brief=1
"$build/test_engine_platform_services" --gtest_brief=1
echo "Thread check: no data race found between the ad networks' threads and the frame loop."
