#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (g++, with
# warnings in Quendrel's own code treated as errors).
# Debug information is line tables only (-g1): stack traces keep their files
# and lines, the code is the same, and full -g costs a fifth of the compile
# time. A build for a debugger: cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/configure-tree.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DQUENDREL_WERROR=ON \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build "$root/build" -j"${QUENDREL_JOBS:-$(nproc)}"
