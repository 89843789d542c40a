#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (g++, with
# warnings in Quendrel's own code treated as errors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/configure-tree.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DQUENDREL_WERROR=ON
cmake --build "$root/build" -j"${QUENDREL_JOBS:-$(nproc)}"
