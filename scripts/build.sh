#!/usr/bin/env bash
# Configures (when needed) and builds a build folder: the one configuration that
# scripts/play.sh and scripts/test.sh share (warnings as errors), so either
# command after the other finds the build done. ccache, where it is
# installed, keeps what was compiled for later builds (in ~/.cache/ccache
# unless CCACHE_DIR says otherwise).
# Usage: scripts/build.sh [build dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A folder already configured is only built: ninja runs CMake again by
# itself when a CMake file changed. Options given configure it again.
if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSK_WERROR=ON "${launcher[@]}" "$@"
fi
cmake --build "$dir"
# When the last whole build ended, for scripts/play.sh to tell whether the
# next one has something to do.
touch "$dir/.built"
