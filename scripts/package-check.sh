#!/bin/sh
# Builds the desktop package and checks it: the files at their Debian paths,
# the installed program finding its levels with no options (level 1 played
# headless from a throw-away root), and lintian with no errors (warnings are
# printed). Usage: scripts/package-check.sh [build folder, default build]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ -f "$build/CMakeCache.txt" ] || { echo "package-check: no build in $build; run scripts/build.sh first." >&2; exit 1; }

cmake --build "$build" --target quendrel desktop_icons package_changelog -j "${QUENDREL_JOBS:-4}" >/dev/null
rm -f "$build"/quendrel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quendrel_*.deb)
echo "package-check: $deb"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
missing=0
for f in /usr/games/quendrel \
         /usr/share/games/quendrel/levels/level01.json \
         /usr/share/games/quendrel/levels/level10.json \
         /usr/share/applications/quendrel.desktop \
         /usr/share/metainfo/quendrel.metainfo.xml \
         /usr/share/doc/quendrel/copyright \
         /usr/share/doc/quendrel/changelog.gz \
         /usr/share/man/man6/quendrel.6.gz \
         /usr/share/icons/hicolor/16x16/apps/quendrel.png \
         /usr/share/icons/hicolor/32x32/apps/quendrel.png \
         /usr/share/icons/hicolor/48x48/apps/quendrel.png \
         /usr/share/icons/hicolor/64x64/apps/quendrel.png \
         /usr/share/icons/hicolor/128x128/apps/quendrel.png \
         /usr/share/icons/hicolor/256x256/apps/quendrel.png \
         /usr/share/icons/hicolor/512x512/apps/quendrel.png; do
    if ! printf '%s\n' "$listing" | grep -qx "$f"; then
        echo "package-check: the package has no $f" >&2
        missing=1
    fi
done
if printf '%s\n' "$listing" | grep -q '^/usr/local\|^/usr/bin/\|/work/'; then
    echo "package-check: files outside the Debian layout:" >&2
    printf '%s\n' "$listing" | grep '^/usr/local\|^/usr/bin/\|/work/' >&2
    missing=1
fi
[ $missing -eq 0 ]

# Who made it, and under what terms, as the repository says: no made-up fields.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if ! printf '%s\n' "$maintainer" | grep -Eqx '[^<>]+ <[^<> ]+@[^<> ]+>' ||
   printf '%s\n' "$maintainer" | grep -q 'quendrel@users.noreply.github.com'; then
    echo "package-check: the Maintainer field \"$maintainer\" is not a maintainer's name and address" \
         "(configure with -DQUENDREL_PACKAGE_MAINTAINER=\"Name <address>\")." >&2
    exit 1
fi
echo "package-check: maintainer $maintainer"

# Installed into a throw-away root, the program finds its data beside itself.
root=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$root" "$home"' EXIT
dpkg -x "$deb" "$root"
copyright="$root/usr/share/doc/quendrel/copyright"
if grep -q '@[A-Z_]*@' "$copyright" || ! grep -q '^License: ' "$copyright" || ! grep -q '^Copyright: [0-9]' "$copyright"; then
    cat "$copyright" >&2
    echo "package-check: the copyright file is not filled in." >&2
    exit 1
fi
if ! out=$(cd / && env -u QUENDREL_ASSET_DIR HOME="$home" XDG_DATA_HOME="$home/data" \
        "$root/usr/games/quendrel" --headless --level 1 --frames 300 2>&1); then
    printf '%s\n' "$out" >&2
    echo "package-check: the installed program did not play level 1." >&2
    exit 1
fi
if printf '%s\n' "$out" | grep -qi "asset folder was not found\|misconfigured"; then
    printf '%s\n' "$out" >&2
    echo "package-check: the installed program did not find its data." >&2
    exit 1
fi
echo "package-check: the installed program played 300 frames of level 1 from $root/usr/games"

if command -v lintian >/dev/null 2>&1; then
    report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
    [ -z "$report" ] || printf '%s\n' "$report"
    if printf '%s\n' "$report" | grep -q '^E:'; then
        echo "package-check: lintian found errors." >&2
        exit 1
    fi
else
    echo "package-check: lintian is not installed (apt-get install lintian); not run."
fi
echo "package-check: ok"
