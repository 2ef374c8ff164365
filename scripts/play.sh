#!/usr/bin/env bash
# Builds the game and its generated data directory, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
cd build/data 2>/dev/null || { mkdir -p build/data && cd build/data; }
exec ../bin/redavira -D"$PWD" "$@"
