#!/usr/bin/env bash
# Builds the browser version of Quendrel into build-web/site/.
#
# Installs what is missing (as root; otherwise prints the sudo line), builds
# SDL2 and Bullet from Debian's own source packages as static WebAssembly
# libraries (once: build-web/deps/ is kept), then the game itself. Running it
# again rebuilds only what changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
deps="$out/deps"
# At most six compilers at once (the machine may be shared); QUENDREL_JOBS overrides.
jobs="${QUENDREL_JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && [ -z "${QUENDREL_JOBS:-}" ] && jobs=6
# ccache keeps the compiled game across clean build folders, as for the desktop build.
launcher=()
if command -v ccache >/dev/null; then
  cc_launcher="env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true;ccache"
  launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$cc_launcher" "-DCMAKE_CXX_COMPILER_LAUNCHER=$cc_launcher")
fi

# emcc's JS optimizer needs Debian's acorn and friends, which the machine's
# Node only finds through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

packages=(emscripten dpkg-dev cmake ninja-build fonts-dejavu-core
          libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev)
source "$root/scripts/packages.sh"
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "The web build" "${missing[@]}"

mkdir -p "$deps/src"

# Debian's source packages, fetched through a throw-away deb-src list made
# from the machine's own apt sources; the system's apt setup is not touched.
fetch_sources() {
  local name="$1"
  if compgen -G "$deps/src/$name-*/CMakeLists.txt" >/dev/null; then return; fi
  local apt="$deps/apt"
  if [ ! -f "$apt/sources.list" ]; then
    mkdir -p "$apt/lists/partial"
    : >"$apt/sources.list.tmp"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # Each stanza's URIs/Suites/Components become one deb-src line per suite.
      awk '
        function flush() {
          if (uri != "" && suites != "") {
            n = split(suites, s, " ")
            for (i = 1; i <= n; i++) print "deb-src " uri " " s[i] " " comps
          }
          uri = ""; suites = ""; comps = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^URIs:/       { sub(/^URIs:[[:space:]]*/, ""); split($0, u, " "); uri = u[1] }
        /^Suites:/     { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
        END { flush() }
      ' "$f" >>"$apt/sources.list.tmp"
    done
    if [ ! -s "$apt/sources.list.tmp" ]; then
      echo "No apt sources found in /etc/apt/sources.list.d/*.sources to fetch Debian's source packages from." >&2
      exit 1
    fi
    mv "$apt/sources.list.tmp" "$apt/sources.list"
  fi
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  if [ ! -f "$apt/updated" ]; then
    apt-get "${opts[@]}" update -qq
    touch "$apt/updated"
  fi
  (cd "$deps/src" && apt-get "${opts[@]}" source -qq "$name" >/dev/null 2>&1) || {
    echo "Could not fetch Debian's source package '$name' (apt-get source $name)." >&2
    exit 1
  }
}

have_sdl() { [ -f "$deps/prefix/lib/libSDL2.a" ]; }
have_bullet() { [ -f "$deps/prefix/lib/libBulletDynamics.a" ]; }

# Only the subsystems the game calls: it draws with GL itself and plays sound
# through emscripten's OpenAL, so SDL's renderers and audio stay out.
build_sdl() {
  local src; src="$(ls -d "$deps"/src/libsdl2-*/ | head -1)"
  echo "Building SDL2 for the web from $src"
  emcmake cmake -S "$src" -B "$deps/build-sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_RENDER=OFF -DSDL_AUDIO=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF >/dev/null
  cmake --build "$deps/build-sdl" -j"$1" >/dev/null
  cmake --install "$deps/build-sdl" >/dev/null
}

build_bullet() {
  local src; src="$(ls -d "$deps"/src/bullet-*/ | head -1)"
  echo "Building Bullet for the web from $src"
  emcmake cmake -S "$src" -B "$deps/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON >/dev/null
  cmake --build "$deps/build-bullet" -j"$1" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$deps/prefix/lib" "$deps/prefix/include/bullet"
  local lib
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$deps/build-bullet" -name "lib$lib.a" | head -1)" "$deps/prefix/lib/"
  done
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$deps/prefix/include/bullet/" \;)
}

# Runs build_NAME in the background into its own log; wait_for NAME reports it.
start_dep() {
  "build_$1" "$2" >"$deps/build-$1.log" 2>&1 &
  eval "pid_$1=$!"
}
wait_for() {
  local pid; eval "pid=\${pid_$1:-}"
  [ -n "$pid" ] || return 0
  if ! wait "$pid"; then
    tail -n 40 "$deps/build-$1.log" >&2
    echo "Building $1 for the web failed; the whole log is $deps/build-$1.log." >&2
    exit 1
  fi
  grep '^Building' "$deps/build-$1.log" || true
}

# The two libraries are built side by side, each with all the jobs: most of
# SDL's time goes to its configure checks, which run one at a time, and
# whichever finishes first leaves the other every core.
have_sdl || fetch_sources libsdl2
have_bullet || fetch_sources bullet
have_sdl || start_dep sdl "$jobs"
have_bullet || start_dep bullet "$jobs"
wait_for sdl
wait_for bullet
[ "${1:-}" = "--deps-only" ] && exit 0

# The game: the same CMake project, configured for emscripten.
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUENDREL_WEB_DEPS="$deps/prefix" -DQUENDREL_BUILD_TESTS=OFF -DQUENDREL_BUILD_BENCHMARKS=OFF \
  -DQUENDREL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$out/game" -j$jobs --target quendrel

site="$out/site"
mkdir -p "$site"
for f in quendrel.js quendrel.wasm quendrel.data; do
  cp "$out/game/$f" "$site/$f"
done
if [ -f "$root/web/finish-site.mjs" ]; then
  node "$root/web/finish-site.mjs" "$site"
fi

# The site's size as a phone downloads it: raw, and as sent compressed (the
# stored .br copy where there is one, else the file itself).
raw=0
sent=0
while IFS= read -r -d '' f; do
  raw=$((raw + $(stat -c %s "$f")))
  if [ -f "$f.br" ]; then sent=$((sent + $(stat -c %s "$f.br"))); else sent=$((sent + $(stat -c %s "$f"))); fi
done < <(find "$site" -type f ! -name '*.br' ! -name '*.gz' -print0)
echo "Web build ready in $site: $((raw / 1024)) KiB, $((sent / 1024)) KiB sent compressed."
