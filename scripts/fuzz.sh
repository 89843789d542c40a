#!/usr/bin/env bash
# Usage: scripts/fuzz.sh TARGET|all SECONDS
# Runs a libFuzzer harness (level_layout, settings_read, settings_round_trip,
# replay_read, or all of them, one per core at once) for SECONDS each, starting from its seeds in
# fuzz/seeds/ (and the shipped levels for level_layout). What it learns is kept
# in build-asan/fuzz-corpus/TARGET/ for the next run. A crash input lands in
# build-asan/fuzz-crashes/TARGET/; to keep it as a regression case, copy it to
# fuzz/regressions/TARGET/ under a name that says what it is: the test suite
# replays every file there (tests/fuzz).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
all=(level_layout settings_read settings_round_trip replay_read)
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "Usage: $0 TARGET|all SECONDS  (targets: ${all[*]})" >&2
  exit 2
fi
case "$1" in
  all) targets=("${all[@]}") ;;
  level_layout | settings_read | settings_round_trip | replay_read) targets=("$1") ;;
  *)
    echo "No fuzz target '$1'; the targets are: ${all[*]}." >&2
    exit 2
    ;;
esac
seconds="$2"

programs=()
for t in "${targets[@]}"; do programs+=("fuzz_$t"); done
"$root/scripts/asan-tree.sh" "${programs[@]}"
source "$root/scripts/sanitizer-env.sh"
export LD_PRELOAD=""  # no GL in the harnesses
# Every settings input is saved and synced: on a memory file system that is cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Each fuzzer runs on one core, so as many run side by side as there are cores
# (QUENDREL_JOBS overrides); each still gets its SECONDS of a whole core.
jobs="${QUENDREL_JOBS:-$(nproc)}"
run_one() {
  local t="$1"
  local corpus="$root/build-asan/fuzz-corpus/$t"
  local crashes="$root/build-asan/fuzz-crashes/$t"
  mkdir -p "$corpus" "$crashes"
  local seeds=("$root/fuzz/seeds/$t")
  [ "$t" = level_layout ] && seeds+=("$root/assets/levels")
  "$root/build-asan/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -print_funcs=0 \
    -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" >"$root/build-asan/fuzz-$t.log" 2>&1
}
pids=()
status=()
finish() { wait "${pids[$1]}" && status[$1]=0 || status[$1]=$?; }
for i in "${!targets[@]}"; do
  if [ "$i" -ge "$jobs" ]; then finish $((i - jobs)); fi
  echo "Fuzzing ${targets[$i]} for ${seconds}s..."
  run_one "${targets[$i]}" &
  pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
  [ -n "${status[$i]:-}" ] || finish "$i"
  t="${targets[$i]}"
  log="$root/build-asan/fuzz-$t.log"
  if [ "${status[$i]}" -eq 0 ]; then
    grep -E "^stat::number_of_executed_units|^Done" "$log" | sed "s/^/$t: /" || true
  else
    failed+=("$t")
    # The fault, the sanitizer's report and the input, without the fuzzer's progress lines.
    grep -vE "^#[0-9]+|^INFO:|^MS:|^stat::|NEW_FUNC" "$log" | tail -n 60 >&2
    echo "fuzz: $t found a fault; the input is in $root/build-asan/fuzz-crashes/$t/ (log: $log)." >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by: ${failed[*]}." >&2
  exit 1
fi
echo "Fuzzing found no fault in: ${targets[*]}."
