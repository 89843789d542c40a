#!/usr/bin/env bash
# Builds Quendrel if needed and runs every test: the threads under
# ThreadSanitizer, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzzer, then the suite itself.
# A failing check does not stop the later ones; the summary names each.
set -uo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
fuzz_seconds="${QUENDREL_FUZZ_SECONDS:-10}"
failed=()

"$root/scripts/build.sh" || exit 1
"$root/scripts/thread-check.sh" || failed+=("thread check (scripts/thread-check.sh)")
"$root/scripts/sanitizer-check.sh" || failed+=("sanitizer check (scripts/sanitizer-check.sh)")
"$root/scripts/fuzz.sh" all "$fuzz_seconds" || failed+=("fuzzing (scripts/fuzz.sh all $fuzz_seconds)")
(cd "$root/build" && ctest --output-on-failure -j"${QUENDREL_JOBS:-$(nproc)}" --timeout 600) || failed+=("test suite (ctest in build/)")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
