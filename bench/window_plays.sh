#!/usr/bin/env bash
# Processor time of plays called one after another in the real window: the
# title's "Game", the set-up's "GO!", the toss answered as the window
# sessions answer it, then every Call Play pane answered at once by a
# double click on its first play view and every score's box closed, on a
# private Xvfb screen. Prints the program's processor time (user and
# system) between FROM and TO seconds after its start as a share of one
# core, with the load average. Pin it (CORE) and run the builds to compare
# one after another, in turns. HEADLESS=1 plays the same two minutes
# headless on the virtual clock, under HEADLESS_WRAPPER if set (callgrind,
# say, with an output file outside the run's temporary folder).
# Usage: bench/window_plays.sh [build dir] [core] [from] [to]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
core=${2:-0}
from=${3:-25}
to=${4:-65}
work=$(mktemp -d)
xvfb=
game=
finish() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    sleep 0.5
    kill -9 "$game" 2>/dev/null || true
  fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
cp -rL "$build/data" "$work/data"
sed -i 's/^intro=1/intro=0/' "$work/data/redavira.ini"
{
  cat scripts/exhibition_calls.script
  echo 'on "Score" click control 1 in "Score"'
  echo 'after 120000 quit'
} >"$work/script.txt"
export PLATFORM_SEED=1 PLATFORM_SCRIPT="$work/script.txt"
if [ -n "${HEADLESS:-}" ]; then
  cd "$work/data"
  PLATFORM_BACKEND=headless ${HEADLESS_WRAPPER:-} "$build/bin/redavira" -D"$work/data"
  exit
fi
display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
sleep 1.5
(cd "$work/data" && DISPLAY=$display SDL_AUDIODRIVER=dummy PLATFORM_BACKEND=sdl2 \
  exec taskset -c "$core" "$build/bin/redavira" -D"$work/data") >"$work/out" 2>"$work/err" &
game=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
sleep "$from"
c0=$(cpu)
t0=$(date +%s.%N)
sleep $((to - from))
c1=$(cpu)
t1=$(date +%s.%N)
echo "$build core $core: $(echo "scale=2; 100 * ($c1 - $c0) / $ticks / ($t1 - $t0)" | bc) % of a core" \
  "from $from to $to s, load average $(cut -d' ' -f1 /proc/loadavg)"
