#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-fuzz) and runs each for the given
# seconds (default 60), seeded from the generated data directory (build/data,
# made by the data generator) and the damaged files kept in the source tree.
# Each target's corpus grows in build-fuzz/corpus/<target>; a crash leaves its
# input in build-fuzz/crashes/<target>/ and makes the script fail.
# Usage: scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
seconds=${1:-60}
shift || true
export CCACHE_DIR=${CCACHE_DIR:-/work/ccache}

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
  IFS=$'\t' read -r name patterns regression <<<"$line"
  [[ " ${names[*]} " == *" $name "* ]] || continue
  corpus=build-fuzz/corpus/$name
  crashes=build-fuzz/crashes/$name
  mkdir -p "$corpus" "$crashes"
  IFS=';' read -r -a seedlist <<<"$patterns"
  for p in "${seedlist[@]}"; do
    [ -n "$p" ] && find build/data -maxdepth 1 -type f -iname "$p" -exec cp -n {} "$corpus"/ \;
  done
  IFS=';' read -r -a regress <<<"$regression"
  for r in "${regress[@]}"; do
    [ -n "$r" ] && { if [ -d "$r" ]; then cp -n "$r"/* "$corpus"/ 2>/dev/null || true; else cp -n "$r" "$corpus"/; fi; }
  done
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
