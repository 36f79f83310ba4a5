#!/usr/bin/env bash
# Installs what is missing, builds the program and its program folder (not the
# tests and benchmarks), and starts it there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The program is a desktop program: without a display it could only fail
# after the whole build. QT_QPA_PLATFORM (e.g. offscreen) names one outright.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: Tessaly needs a graphical desktop (no DISPLAY or WAYLAND_DISPLAY is set; set QT_QPA_PLATFORM, e.g. offscreen, to run without one)." >&2
  exit 1
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" tessaly program_folder
build=${TESSALY_BUILD_DIR:-$root/build}
exec "$build/program/tessaly" "$@"
