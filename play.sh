#!/usr/bin/env bash
# Builds Quendrel if needed and plays it. Without a display it says so and runs the headless demo.
#   ./play.sh --web [--lan] [--port N]   builds the browser version and serves it (see README, "On a phone")
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--web" ]; then
  shift
  # The web version is served with Node.js; one from outside Debian on the path is enough.
  if ! command -v node >/dev/null; then
    source "$root/scripts/packages.sh"
    install_packages "The web version" nodejs >&2
  fi
  "$root/scripts/build-web.sh" >&2
  exec node "$root/scripts/serve-web.mjs" --site "$root/build-web/site" "$@"
fi
"$root/scripts/build.sh" >&2
exec "$root/build/quendrel" "$@"
