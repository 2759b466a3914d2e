#!/usr/bin/env bash
# Installs what is missing, builds Ruverezu (RelWithDebInfo, in $RUVEREZU_BUILD_DIR, default build) and starts it.
# Arguments go to the app, for example: scripts/run.sh -idiom phone
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh

build_dir=${RUVEREZU_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "${RUVEREZU_JOBS:-$(nproc)}" --target ruverezu

exec "$build_dir/app/ruverezu" "$@"
