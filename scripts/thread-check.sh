#!/usr/bin/env bash
# Builds the tests of the code that runs threads with ThreadSanitizer (g++, in
# build-tsan/) and runs them: the ad networks and the usage analytics deliver
# their events from worker threads while the frame loop runs and loads scenes,
# and the settings store writes its file from a writer thread; the program
# builds its game on a worker while the window opens.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
tests=(test_game_services test_engine_platform_services test_engine_store)
# -O1 with line tables: all ThreadSanitizer needs for its reports, and much
# quicker to compile than -O2 with full debug information.
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DQUENDREL_SANITIZE=thread -DQUENDREL_BUILD_BENCHMARKS=OFF -DQUENDREL_WERROR=ON
cmake --build "$build" -j"${QUENDREL_JOBS:-$(nproc)}" --target "${tests[@]}" test_app
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for t in "${tests[@]}"; do
  "$build/$t" --gtest_brief=1
done
"$build/test_app" --gtest_brief=1 --gtest_filter='GameBuild*'
echo "Thread check: no data race found in the services', the settings writer's and the game build's threads."
