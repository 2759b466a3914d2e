#!/usr/bin/env bash
# Builds the property-list reader's fuzz target (clang, libFuzzer, address and undefined-behaviour sanitizers)
# in $RUVEREZU_FUZZ_BUILD_DIR (default build-fuzz) and runs it for FUZZ_SECONDS (default 60), seeded with the
# shipped property lists and the tests' fixtures. A crash leaves its input in the build folder and fails.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${RUVEREZU_JOBS:-$(nproc)}
build_dir=${RUVEREZU_FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S fuzz -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$jobs"

corpus=$build_dir/corpus
rm -rf "$corpus"
mkdir -p "$corpus"
"$build_dir/plist_fuzz_seeds" "$corpus" resources/*.plist
cp resources/*.plist "$corpus/"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build_dir/plist_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build_dir/" "$corpus"
