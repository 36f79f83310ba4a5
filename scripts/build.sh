#!/usr/bin/env bash
# Configures and builds into build/ (or $TESSALY_BUILD_DIR) the targets named,
# or everything when none is, with $TESSALY_JOBS parallel jobs (default: one
# per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
jobs=${TESSALY_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: TESSALY_JOBS must be a whole number of jobs above 0, not \"$jobs\"" >&2
  exit 1
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs" "${targets[@]}"
