#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz) and runs each for the given
# seconds (default 60), seeded from the generated data directory (build/data,
# made by the data generator) and the damaged files kept in the source tree.
# Each target's corpus grows in build-fuzz/corpus/<target>; a crash leaves its
# input in build-fuzz/crashes/<target>/ and makes the script fail.
# Usage: scripts/fuzz.sh [seconds] [target...]
#        scripts/fuzz.sh --seed <targets file>
# The second form only fills a scratch corpus for each target with its seeds
# and regression files, as a run would, tells how many each got, and fails
# when a target that names regression files got none of them (the test
# fuzz.seeding runs it on the build's fuzz_targets.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

# Copies a target's seeds (from build/data) and regression files into its
# corpus folder. The line is the target's line of fuzz_targets.txt: name,
# seed patterns and regression paths, separated by tabs. They are split by
# hand: a tab is white space to `read`, so an empty seed field would vanish
# and the regression paths take its place.
seed_corpus() {
  local line=$1 corpus=$2 rest patterns regression p r
  rest=${line#*$'\t'}
  patterns=${rest%%$'\t'*}
  regression=${rest#*$'\t'}
  mkdir -p "$corpus"
  IFS=';' read -r -a seedlist <<<"$patterns"
  for p in "${seedlist[@]}"; do
    [ -n "$p" ] && [ -d build/data ] && find build/data -maxdepth 1 -type f -iname "$p" -exec cp -n {} "$corpus"/ \;
  done
  IFS=';' read -r -a regress <<<"$regression"
  for r in "${regress[@]}"; do
    [ -n "$r" ] && { if [ -d "$r" ]; then cp -n "$r"/* "$corpus"/ 2>/dev/null || true; else cp -n "$r" "$corpus"/; fi; }
  done
  return 0
}

if [ "${1:-}" = "--seed" ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --seed <targets file>" >&2; exit 2; }
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  status=0
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    name=${line%%$'\t'*}
    regression=${line##*$'\t'}
    seed_corpus "$line" "$scratch/$name"
    count=$(find "$scratch/$name" -type f | wc -l)
    echo "$name: $count files"
    if [ -n "$regression" ] && [ "$count" -eq 0 ]; then
      echo "$name: none of its regression files ($regression) were copied" >&2
      status=1
    fi
  done <"$2"
  exit $status
fi

scripts/deps.sh fuzz
seconds=${1:-60}
shift || true

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DVOSK_SANITIZE=ON -DVOSK_FUZZ=ON \
      -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link "${launcher[@]}" >/dev/null

# The seeds: the generated data directory of the normal build.
if [ ! -d build/data ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target data
fi

mapfile -t lines < build-fuzz/fuzz_targets.txt
names=()
for line in "${lines[@]}"; do
  name=${line%%$'\t'*}
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then names+=("$name"); fi
done
cmake --build build-fuzz --target "${names[@]/%/_fuzz}"

export PLATFORM_BACKEND=headless
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for line in "${lines[@]}"; do
  name=${line%%$'\t'*}
  [[ " ${names[*]} " == *" $name "* ]] || continue
  corpus=build-fuzz/corpus/$name
  crashes=build-fuzz/crashes/$name
  mkdir -p "$crashes"
  seed_corpus "$line" "$corpus"
  echo "== $name: ${seconds}s"
  start=$(date +%s)
  if build-fuzz/bin/${name}_fuzz "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=1048576 -artifact_prefix="$crashes/" -print_final_stats=1 >"build-fuzz/$name.log" 2>&1; then
    echo "   clean after $(( $(date +%s) - start ))s: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$name.log" | grep -o '[0-9]*$') inputs"
  else
    echo "   FAILED, see build-fuzz/$name.log and $crashes/"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
