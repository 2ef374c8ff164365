#!/usr/bin/env bash
# Plays an exhibition in the real window as a person would, on a private
# Xvfb screen, and writes a screenshot after every step for people to look
# at: the title's "Game", the set-up's "GO!" (home side on the mouse, the
# visitor the computer), the coin toss (its boxes and dialogs), then a few
# plays called with the mouse in the home side's Call Play frame ("HINT" and
# "CALL PLAY"; a view and "CALL PLAY"; a view double-clicked).
# Usage: scripts/window_human_game.sh [build dir] [output dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/pictures/window}
# Xvfb, xdotool and ImageMagick's import (docs/packages.md).
scripts/deps.sh tools
mkdir -p "$out"
work=$(mktemp -d)
cp -r "$build/data" "$work/data"
sed -i 's/^intro=1/intro=0/' "$work/data/redavira.ini"

display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=
finish() {
  if [ -n "$game" ]; then
    kill "$game" 2>/dev/null || true
    sleep 1
    kill -9 "$game" 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
(cd "$work/data" && exec "$OLDPWD/$build/bin/redavira" -D"$work/data") >"$out/game.out" 2>"$out/game.err" &
game=$!

# The 640 x 480 window stands in the middle of the 800 x 600 screen.
at() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove $((80 + x)) $((60 + y)) "$@"
}
shot() { import -window root "$out/$1.png"; }
sleep 4
shot 01_title
at 539 192 click 1                 # GAME
sleep 3
shot 02_setup
at 71 444 click 1                  # GO!
sleep 4
# The toss: Return answers its boxes; a click on each of its dialogs' first
# answer (Tails, Receive, North, West) wherever one is up.
for i in 1 2 3 4 5 6 7 8; do
  shot "03_toss_$i"
  xdotool key Return
  sleep 0.8
  for spot in "326 216" "252 224" "162 108" "164 236"; do
    at $spot click 1
    sleep 0.4
  done
done
# Plays: the hint, a view and "CALL PLAY", a view double-clicked.
for play in 1 2 3 4; do
  sleep 6
  shot "04_call_$play"
  if [ "$play" = 1 ]; then         # the Advice pane, then back to Call Play
    at 222 10 click 1; sleep 0.5
    at 60 42 click 1; sleep 0.7
    shot 04_advice
    at 12 10 click 1; sleep 0.5
  fi
  case $((play % 3)) in
    1) at 500 230 click 1; sleep 0.7; at 588 230 click 1 ;;       # HINT, CALL PLAY
    2) at 262 90 click 1; sleep 0.7; at 588 230 click 1 ;;        # the second view, CALL PLAY
    0) at 86 224 click --repeat 2 --delay 80 1 ;;                 # the third view, double-clicked
  esac
  sleep 2
  shot "05_play_$play"
done
kill -0 "$game" && echo "the game ran; pictures in $out"
