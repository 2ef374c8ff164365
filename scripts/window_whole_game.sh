#!/usr/bin/env bash
# Plays a whole exhibition in the real window, for a person to watch or to
# leave running: the title's "Game", the set-up's "GO!" (home side on the
# mouse, the visitor the computer), the toss answered as the window sessions
# answer it, then every snap of the home side called by double-clicking the
# first view of its Call Play pane, four quarters in real time. A
# screenshot every minute (the screen's indices and what the window showed)
# goes to the output folder. On the desktop (DISPLAY set) a person can
# answer any box the script does not; with --virtual, or without a display,
# it runs on a private Xvfb screen and ends after two hours at the most;
# on the desktop close the window (or press Ctrl-C) once the game is over.
# Usage: scripts/window_whole_game.sh [--virtual] [build dir] [output dir]
set -euo pipefail
cd "$(dirname "$0")/.."
virtual=
if [ "${1:-}" = --virtual ]; then
  virtual=1
  shift
fi
build=${1:-build}
out=$(realpath -m "${2:-$build/pictures/whole_game}")
[ -z "${DISPLAY:-}" ] && virtual=1
if [ -n "$virtual" ] && ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is needed without a display (Debian package xvfb, which scripts/deps.sh installs)" >&2
  exit 2
fi
mkdir -p "$out"
work=$(mktemp -d)
cp -r "$build/data" "$work/data"

{
  cat scripts/exhibition_calls.script
  # Two hours of screenshots at the most; the program may end before.
  for minute in $(seq -w 1 120); do
    echo "after ${WHOLE_GAME_STEP_MS:-60000} screenshot \"$out/minute_$minute\""
  done
} >"$work/script.txt"

run=(env PLATFORM_BACKEND=sdl2 PLATFORM_DEBUG=1 PLATFORM_SCRIPT="$work/script.txt" "$PWD/$build/bin/redavira" -D"$work/data")
[ -n "$virtual" ] && run=(env SDL_AUDIODRIVER=dummy timeout 7300 xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
# A session of its own, so that an interrupted run takes the program (and
# the virtual screen) with it.
game=
finish() {
  [ -n "$game" ] && kill -- -"$game" 2>/dev/null && sleep 1 && kill -9 -- -"$game" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
start=$(date +%s)
(cd "$work" && exec setsid "${run[@]}") >"$out/game.out" 2>"$out/game.err" &
game=$!
wait "$game" || true
game=
echo "the game ran $(( $(date +%s) - start )) s; boxes and pictures in $out"
grep '^MessageBox: ' "$out/game.err" || true
