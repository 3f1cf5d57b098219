#!/usr/bin/env bash
# scripts/configure keeps the generator of a folder configured by hand and gives a new
# folder Ninja; the scripts that build configure through it.
#   buildfolder.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
root=$1
work=$2
rm -rf "$work"
mkdir -p "$work/project"
# A project without languages configures in a moment.
printf 'cmake_minimum_required(VERSION 3.16)\nproject(probe NONE)\n' >"$work/project/CMakeLists.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }
generator() { sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt"; }

cmake -S "$work/project" -B "$work/by-hand" -G "Unix Makefiles" >/dev/null
"$root/scripts/configure" "$work/project" "$work/by-hand" --no-warn-unused-cli -DPROBE=1 >/dev/null ||
    fail "a folder configured by hand with Unix Makefiles was refused"
[ "$(generator "$work/by-hand")" = "Unix Makefiles" ] || fail "the folder configured by hand changed its generator"
grep -q '^PROBE:UNINITIALIZED=1$' "$work/by-hand/CMakeCache.txt" || fail "the arguments did not reach CMake"

"$root/scripts/configure" "$work/project" "$work/new" >/dev/null
[ "$(generator "$work/new")" = "Ninja" ] || fail "a new folder did not get Ninja"

# Every script that configures a folder goes through scripts/configure.
forced=$(grep -nE -- '(^|[[:space:]])-G[[:space:]]' "$root/scripts/main" "$root/scripts/test" "$root"/scripts/test.d/*.sh || true)
[ -z "$forced" ] || fail "a script forces a generator: $forced"
echo "build folders keep their generator"
