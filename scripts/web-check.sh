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
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "The browser tests need these Debian packages. Run this once, then try again:"
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

"$root/scripts/build-web.sh"

cd "$root/tests/web"
if [ ! -f node_modules/puppeteer-core/package.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
node --test phone.test.mjs
