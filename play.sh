#!/usr/bin/env bash
# Builds Quendrel if needed and plays it. Without a display it says so and runs the headless demo.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/build.sh" >&2
exec "$root/build/quendrel" "$@"
