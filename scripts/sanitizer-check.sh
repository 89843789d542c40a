#!/usr/bin/env bash
# Builds the whole test suite with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (kept between runs) and runs it.
# Bullet, SDL and OpenAL are the system's libraries, not instrumented.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/asan-tree.sh"
source "$root/scripts/sanitizer-env.sh"
cd "$root/build-asan"
# The autopilot table plays every level at four frame rates (40 whole levels,
# about 75 s of CPU here against 11 s in build/). Memory faults do not depend on
# the frame rate, so this build plays each level at the program's 60 Hz only;
# build/ plays the whole table.
ctest --output-on-failure -j"${QUENDREL_JOBS:-$(nproc)}" --timeout 900 \
  -E 'AutopilotTest\..*/Level[0-9]+(At30Hz|At120Hz|At60HzJittered)( |$)'
echo "Sanitizer check: the test suite passed under AddressSanitizer and UndefinedBehaviorSanitizer."
