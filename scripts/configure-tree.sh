#!/usr/bin/env bash
# Usage: scripts/configure-tree.sh DIR [CMAKE_OPTION...]
# Configures the build tree DIR (Ninja, ccache as the compiler launcher where it
# is installed) with the given options. A tree configured with the same options
# before is left as it is, so repeated runs rebuild only what changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
options=("$@")
if command -v ccache >/dev/null 2>&1; then
  # Paths relative to the checkout, so another clone of the same sources (CI's)
  # finds what this one compiled.
  # The precompiled headers' objects are reused only with this sloppiness.
  launcher="env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache"
  options+=("-DCMAKE_C_COMPILER_LAUNCHER=$launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher")
fi
stamp="$build/.quendrel-options"
wanted="$(printf '%s\n' "${options[@]}")"
if [ -f "$build/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  echo "Configuring $build failed (log above)." >&2
  exit 1
}
printf '%s\n' "$wanted" >"$stamp"
