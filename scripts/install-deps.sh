#!/usr/bin/env bash
# Installs the Debian packages Quendrel needs to build, test and play.
# As root it installs what is missing; otherwise it prints the one sudo line.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache lld
  clang libclang-rt-14-dev llvm
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)

source "$(dirname "$0")/packages.sh"
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "Quendrel" "${missing[@]}"
