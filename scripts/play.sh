#!/usr/bin/env bash
# Builds everything with the generated data directory, then starts the game
# there (or, with "wesser" first, the field demo).
# Usage: scripts/play.sh [wesser] [program arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
cd build/data
if [ "${1:-}" = wesser ]; then
  shift
  exec ../bin/wesser "$@"
fi
exec ../bin/redavira -D"$PWD" "$@"
