#!/usr/bin/env bash
# Builds everything and runs every test, headless.
# Usage: scripts/test.sh [build dir] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
dir=${1:-build}
shift || true
scripts/build.sh "$dir" "$@"
cd "$dir"
PLATFORM_BACKEND=headless ctest --output-on-failure --timeout 300 -j "$(nproc)"
