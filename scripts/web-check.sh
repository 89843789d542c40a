#!/usr/bin/env bash
# The browser tests of the web version: builds it if needed (scripts/build-web.sh),
# installs the test's one npm package if needed (puppeteer-core, which drives the
# system's Chromium and downloads no browser), then plays the build at a phone's size
# (tests/web/phone.test.mjs serves the site itself on a free local port).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v chromium >/dev/null || missing+=(chromium)
# Node may come from outside Debian: a command on the path is enough.
source "$root/scripts/packages.sh"
install_packages "The browser tests" "${missing[@]}"

"$root/scripts/build-web.sh"

cd "$root/tests/web"
if [ ! -f node_modules/puppeteer-core/package.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
node --test server.test.mjs phone.test.mjs gamepad.test.mjs
# On its own, so the other browsers' work does not weigh on one side of its comparison.
node --test start.test.mjs
