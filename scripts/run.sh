#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its own program folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${TESSALY_BUILD_DIR:-$root/build}
exec "$build/program/tessaly" "$@"
