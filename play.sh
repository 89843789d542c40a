#!/usr/bin/env bash
# Builds Quendrel if needed and plays it. Without a display it says so and runs the headless demo.
#   ./play.sh --web [--lan] [--port N]   builds the browser version and serves it (see README, "On a phone")
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--web" ]; then
  shift
  if ! command -v node >/dev/null; then
    echo "The web version is served with Node.js. Install it once, then try again:" >&2
    echo "  sudo apt-get install -y nodejs" >&2
    exit 1
  fi
  "$root/scripts/build-web.sh" >&2
  exec node "$root/scripts/serve-web.mjs" --site "$root/build-web/site" "$@"
fi
"$root/scripts/build.sh" >&2
exec "$root/build/quendrel" "$@"
