#!/usr/bin/env bash
# Usage: scripts/asan-tree.sh [TARGET...]
# Configures and builds build-asan/: every test program and the fuzzers, built
# by clang with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzers'
# coverage, at -O1 so the tests stay fast, with line tables only for the
# reports, and with the engine's invariant checks on. No benchmarks. Without targets it
# builds everything. Shared by scripts/sanitizer-check.sh and scripts/fuzz.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
"$root/scripts/configure-tree.sh" "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DQUENDREL_SANITIZE=address,undefined -DQUENDREL_BUILD_FUZZERS=ON \
  -DQUENDREL_BUILD_BENCHMARKS=OFF -DQUENDREL_WERROR=ON -DQUENDREL_CHECKS=ON
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"${QUENDREL_JOBS:-$(nproc)}" "${targets[@]}"
