#!/usr/bin/env bash
# Builds Quendrel if needed and runs every test: the threads under
# ThreadSanitizer, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of each fuzzer, the suite itself, then
# the browser version played in Chromium at a phone's size.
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

# The browser build starts now, at low priority, on the cores the other checks
# leave idle (SDL2's configure checks run one at a time; configure steps, links
# and test tails leave a core free). The browser check waits for it, and its own build step
# then has little or nothing left to do; a failure shows there in full.
mkdir -p "$root/build-web"
web_start=$SECONDS
nice -n 10 "$root/scripts/build-web.sh" >"$root/build-web/background.log" 2>&1 &
web_pid=$!
web_build() {
  wait "$web_pid" || true
  times+=("browser build, in the background from the thread check on: $((SECONDS - web_start)) s")
  "$root/scripts/web-check.sh"
}
stage "thread check (scripts/thread-check.sh)" "$root/scripts/thread-check.sh"
stage "sanitizer check (scripts/sanitizer-check.sh)" "$root/scripts/sanitizer-check.sh"
stage "fuzzing (scripts/fuzz.sh all $fuzz_seconds)" "$root/scripts/fuzz.sh" all "$fuzz_seconds"
stage "test suite (ctest in build/)" \
  bash -c 'cd "$1/build" && ctest --output-on-failure -j"${QUENDREL_JOBS:-$(nproc)}" --timeout 600' _ "$root"
stage "browser check (scripts/web-check.sh)" web_build

printf 'Time taken by %s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
