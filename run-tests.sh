#!/usr/bin/env bash
# Builds Quendrel if needed and runs every test: the threads under
# ThreadSanitizer, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzzer, then the suite itself.
# A failing check does not stop the later ones; the summary names each.
set -uo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
fuzz_seconds="${QUENDREL_FUZZ_SECONDS:-10}"
failed=()
times=()

# Runs one check, noting how long it took and whether it failed.
stage() {
  local name="$1" start=$SECONDS
  shift
  "$@" || failed+=("$name")
  times+=("$name: $((SECONDS - start)) s")
}

stage "build (scripts/build.sh)" "$root/scripts/build.sh"
if [ ${#failed[@]} -gt 0 ]; then exit 1; fi
stage "thread check (scripts/thread-check.sh)" "$root/scripts/thread-check.sh"
stage "sanitizer check (scripts/sanitizer-check.sh)" "$root/scripts/sanitizer-check.sh"
stage "fuzzing (scripts/fuzz.sh all $fuzz_seconds)" "$root/scripts/fuzz.sh" all "$fuzz_seconds"
stage "test suite (ctest in build/)" \
  bash -c 'cd "$1/build" && ctest --output-on-failure -j"${QUENDREL_JOBS:-$(nproc)}" --timeout 600' _ "$root"

printf 'Time taken by %s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
