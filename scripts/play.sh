#!/usr/bin/env bash
# Builds everything, then starts the game (or, with "wesser" first, the field
# demo) in the player's own data directory, build/play-data.
# Usage: scripts/play.sh [wesser] [program arguments...]
#
# build/data is the generated data directory every test starts from, and
# stays as generated: the player's copy is made from it when missing and is
# never overwritten, so teams, seasons and settings saved in play stay. When
# a later build generates different data, the script says so and keeps
# playing the copy; removing build/play-data takes the new data at the next
# start (and the saved teams, seasons and settings go with it).
set -euo pipefail
cd "$(dirname "$0")/.."

# The window needs a display: say so now rather than after the build. (A
# display that is named but cannot be reached, the program itself reports.)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${PLATFORM_BACKEND:-}" != headless ]; then
  echo "The game needs a display for its window, and none is named here (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  echo "To run it without one, give it a script of input: PLATFORM_BACKEND=headless PLATFORM_SCRIPT=<file> (docs/headless-script.md)." >&2
  exit 1
fi

scripts/deps.sh
# Said before a build that may have something to do (no build finished in
# the folder yet, or a file of the tree changed since the last one did), so
# not when all is built; the build itself then shows CMake's configure and
# ninja's steps as they go. (ninja's own dry run cannot tell: the check of
# the source globs makes it expect CMake to run again every time.)
if [ ! -f build/.built ] ||
   [ -n "$(find . \( -path './build*' -o -path ./.git \) -prune -o -newer build/.built -print -quit)" ]; then
  echo "Building first (several minutes the first time); the game starts when it is done." >&2
fi
scripts/build.sh build

# Without a sound device SDL's audio drivers each print their failures at
# every start; the dummy driver plays nothing and says nothing.
runtime=${XDG_RUNTIME_DIR:-/nonexistent}
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] &&
   [ ! -S "$runtime/pulse/native" ] && [ ! -S "$runtime/pipewire-0" ]; then
  echo "No sound device here: the game plays without sound." >&2
  export SDL_AUDIODRIVER=dummy
fi

# The generated data's file names and contents, to tell whether the copy was
# made from the data set the build holds now.
fingerprint() { (cd build/data && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 cksum); }
play=build/play-data
if [ ! -d "$play" ]; then
  rm -rf "$play.new"
  cp -a build/data "$play.new"
  fingerprint >"$play.source"
  mv "$play.new" "$play"
elif ! fingerprint | cmp -s - "$play.source"; then
  echo "The build generated new data; $play keeps the data it was made from and what you saved." >&2
  echo "Remove $play to play on the new data (your saved teams, seasons and settings go with it)." >&2
fi

cd "$play"
if [ "${1:-}" = wesser ]; then
  shift
  exec ../bin/wesser "$@"
fi
exec ../bin/redavira -D"$PWD" "$@"
