#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time from a seed corpus.
# Any crash, leak, timeout or out-of-memory fails the stage; the input that
# caused it is kept in the build directory under findings/.
#   ZENTRIN_FUZZ_BUILD_DIR  build directory (default build-fuzz)
#   ZENTRIN_FUZZ_SECONDS    run time per target (default 90); the targets run side by side
#   ZENTRIN_SAMPLES_DIR     where a normal build wrote the sample passes (default
#                           build/examples/passes); whatever is there joins the seeds
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=${ZENTRIN_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${ZENTRIN_FUZZ_SECONDS:-90}
samples=${ZENTRIN_SAMPLES_DIR:-build/examples/passes}
targets=(pass passes catalog format validate http calendar)

mkdir -p "$build"
CC=clang-14 CXX=clang++-14 "$root/scripts/configure" . "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTRIN_FUZZ=ON -DZENTRIN_SANITIZE=ON -DZENTRIN_WERROR=ON -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target zentrin_fuzz_seeds "${targets[@]/#/zentrin_fuzz_}"

seeds="$build/fuzz/seeds"
rm -rf "$seeds"
QT_QPA_PLATFORM=offscreen "$build/fuzz/zentrin_fuzz_seeds" "$seeds"
shopt -s nullglob
for sample in "$samples"/*.pkpass; do cp "$sample" "$seeds/pass/"; done
for sample in "$samples"/*.pkpasses; do cp "$sample" "$seeds/passes/"; done
for strings in examples/passes/*/*.lproj/pass.strings; do
    cp "$strings" "$seeds/catalog/$(basename "$(dirname "$(dirname "$strings")")")-$(basename "$(dirname "$strings")").strings"
done
# The calendar target reads a pass.json alone: the samples' sources.
mkdir -p "$seeds/calendar"
for json in examples/passes/*/pass.json; do cp "$json" "$seeds/calendar/$(basename "$(dirname "$json")").json"; done
shopt -u nullglob
# The validator reads what the pass target reads, and catalogs and pictures on their own.
mkdir -p "$seeds/validate"
cp "$seeds"/pass/* "$seeds"/catalog/* "$seeds/validate/" 2>/dev/null || true

# Memory bounds, so that an input that expands far beyond what the library needs is a
# finding. The worst legitimate inputs are a pass.json at the 32 MiB member bound that
# goes through the trailing-comma repair: 65531 fields (just under the loader's bound on
# objects and arrays) of 480-character values peak at 658 MB of RSS in the pass target,
# one long string value at 358 MB, and no single allocation exceeds 128 MiB (the largest
# is 96 MiB); measured with the quarantine below. (345 000 plain fields took 1442 MB and
# 28 s before that bound; they are now refused before parsing.) The bounds are those and
# a margin; the quarantine is kept small so that freed memory does not count.
rss_limit_mb=1024
malloc_limit_mb=160
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen LANGUAGE=en_US LC_ALL=C.UTF-8

# The targets run side by side; each keeps what it learns in its own corpus.
pids=()
for target in "${targets[@]}"; do
    corpus="$build/fuzz/corpus/$target"
    findings="$build/fuzz/findings/$target"
    mkdir -p "$corpus" "$findings"
    # Inputs longer than -max_len are cut, and a cut archive loses its central directory,
    # so the bound is at least the largest seed.
    largest=$(find "$seeds/$target" "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
    max_len=$(( ${largest:-0} > 65536 ? ${largest:-0} : 65536 ))
    "$build/fuzz/zentrin_fuzz_$target" "$corpus" "$seeds/$target" \
        -dict=fuzz/zentrin.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_limit_mb" \
        -malloc_limit_mb="$malloc_limit_mb" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$findings/" >"$build/fuzz/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $target: no findings; $(grep -E '^Done' "$build/fuzz/$target.log")"
    else
        failed=1
        echo "fuzz $target: FAILED (log $build/fuzz/$target.log)"
        tail -n 60 "$build/fuzz/$target.log"
        ls -l "$build/fuzz/findings/$target"
    fi
done
exit $failed
