#!/usr/bin/env bash
# Installs the Debian packages that are missing, with one query of the
# package database: those of the build and the tests by default (or with
# "build"); with "fuzz", also those of scripts/fuzz.sh; with "tools", also
# those of the screenshot and benchmark scripts. docs/packages.md lists the
# outside programs each package brings and who runs them.
# Usage: scripts/deps.sh [build] [fuzz] [tools]
set -euo pipefail

# The build: compilers, CMake, Ninja, the libraries and the font; ccache
# keeps what was compiled for later builds.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev libfreetype-dev fonts-dejavu-core libsdl2-dev ccache
# The tests in the real window: Xvfb and xvfb-run, the xauth that xvfb-run
# runs, xdotool for a person's keys and clicks, ps for the hands' scripts.
          xvfb xauth xdotool procps)
for group in "$@"; do
  case $group in
    build) ;;
    # clang with its libFuzzer and sanitizer runtimes.
    fuzz) packages+=(clang libclang-rt-dev) ;;
    # ImageMagick's import and montage, and python3.
    tools) packages+=(imagemagick python3) ;;
    *) echo "scripts/deps.sh: unknown group \"$group\" (build, fuzz or tools)" >&2; exit 2 ;;
  esac
done

# One dpkg-query for them all: a line "<wanted><state> <name>" a package it
# knows (state "i": installed, as in "ii" or, held, "hi"); a package it does
# not know it names on standard error, and it then ends with status 1.
declare -A installed=()
while read -r status name; do
  [[ $status == ?i ]] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the missing Debian packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
