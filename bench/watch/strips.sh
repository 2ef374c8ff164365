#!/bin/sh
# strips.sh BUILD OUT [EVERY]: the five plays a person checks by eye (an inside
# run, a play-action pass, a screen, a punt with its return, a kickoff) played
# by `watch` through the game camera, and each one's frames from just
# before the snap to just after the whistle put side by side in one picture,
# OUT/<play>_strip.png, five frames a row. Needs ImageMagick's montage.
set -eu
# Its packages (docs/packages.md).
"$(dirname "$0")/../../scripts/deps.sh" tools
build=${1:?usage: strips.sh BUILD OUT [EVERY]}
out=${2:?usage: strips.sh BUILD OUT [EVERY]}
every=${3:-6}
plays="I-Form Dive Right|I-Form PA Post Right|Pro Set Screen Right|Punt|Kickoff Deep"

mkdir -p "$out"
IFS='|'
# shellcheck disable=SC2086
PLATFORM_BACKEND=headless "$build/bench/watch" --out "$out" --every "$every" --view bestview $plays >"$out/watch.log"
for play in $plays; do
    dir="$out/$(printf '%s' "$play" | tr ' ' '_')_bestview"
    # The first frame of the live play (snap flag up) and the first frame after
    # the dead ball (phase DEAD or OVER), from the per-frame trace.
    range=$(awk -F, 'NR > 1 && $3 == 1 && !s { s = $1 } NR > 1 && s && $2 >= 5 && !e { e = $1 } END { print s, e }' "$dir/trace.csv")
    first=${range% *}
    last=${range#* }
    frames=""
    for f in "$dir"/f*.png; do
        n=$(basename "$f" .png | sed 's/^f0*//')
        if [ "$n" -ge $((first - every)) ] && [ "$n" -le $((last + 2 * every)) ]; then frames="$frames|$f"; fi
    done
    # shellcheck disable=SC2086
    montage ${frames#|} -geometry 400x300+2+2 -tile 5x "$out/$(printf '%s' "$play" | tr ' ' '_')_strip.png"
    echo "$out/$(printf '%s' "$play" | tr ' ' '_')_strip.png: frames $first-$last"
done
