#!/usr/bin/env bash
# Builds the whole test suite with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (kept between runs) and runs it.
# Bullet, SDL and OpenAL are the system's libraries, not instrumented.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/asan-tree.sh"
source "$root/scripts/sanitizer-env.sh"
cd "$root/build-asan"
ctest --output-on-failure -j"${QUENDREL_JOBS:-$(nproc)}" --timeout 900
echo "Sanitizer check: the test suite passed under AddressSanitizer and UndefinedBehaviorSanitizer."
