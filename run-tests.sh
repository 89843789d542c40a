#!/usr/bin/env bash
# Builds Quendrel if needed and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/build.sh"
# The services' worker threads, under ThreadSanitizer.
"$root/scripts/thread-check.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
