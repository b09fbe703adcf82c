#!/usr/bin/env bash
# Configures and builds into build/ (BUILD_DIR and BUILD_TYPE may override, MZR_JOBS sets the
# number of jobs); arguments go to the configure step (for example -DMZR_WARNINGS_AS_ERRORS=ON).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" "$@" >/dev/null
cmake --build "$build" --parallel "${MZR_JOBS:-$(nproc)}"
