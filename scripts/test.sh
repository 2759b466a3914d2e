#!/usr/bin/env bash
# Builds Ruverezu and runs every test, headless.
#
#   scripts/test.sh              build in $RUVEREZU_BUILD_DIR (default build), run the tests
#   scripts/test.sh --sanitize   build with address and undefined-behaviour sanitizers in
#                                $RUVEREZU_BUILD_DIR-asan (default build-asan), run the tests with errors fatal
#
# RUVEREZU_JOBS caps the parallel build and test jobs (default: as many as the machine has cores).
#
# The plain build is RelWithDebInfo: it is what scripts/run.sh builds, so both share one build folder, and the
# tests run the optimised code that users run (GCC's flow-based warnings only fire when optimising). The
# sanitizer build is Debug: asserts stay on and the reports point at exact lines.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

sanitize=0
for arg in "$@"; do
    case "$arg" in
    --sanitize) sanitize=1 ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
    esac
done

bash scripts/setup.sh

jobs=${RUVEREZU_JOBS:-$(nproc)}
build_dir=${RUVEREZU_BUILD_DIR:-build}
if ((sanitize)); then
    build_dir=${build_dir%/}-asan
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DRUVEREZU_SANITIZE=ON -DRUVEREZU_BUILD_BENCH=OFF >/dev/null
    # Any sanitizer report fails the test that made it. Leak checking stays on: Qt, fontconfig and the
    # offscreen platform leave no leak reports here. Should a system library start to, its leaks go in
    # .ci/lsan.supp (one "leak:libname.so" line each), never leaks of our own code.
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    if [[ -f .ci/lsan.supp ]]; then
        export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp:print_suppressions=0
    fi
else
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

cmake --build "$build_dir" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs"
