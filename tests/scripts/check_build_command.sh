#!/usr/bin/env bash
# Runs a set-up script with cmake, the package query and the program replaced
# by stand-ins that only note how they were called, and compares the build
# and start calls with those expected:
#   check_build_command.sh EXPECTED SCRIPT [ARGUMENT...]
# EXPECTED holds the calls in order, joined with " | "; BUILD stands for the
# build folder and NPROC for the number of processors.
set -euo pipefail
expected=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/build/program"
log=$work/calls
stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
stand_in "$work/bin/cmake" "echo \"cmake \$*\" >>\"$log\""
stand_in "$work/bin/dpkg-query" "echo 'install ok installed'"
stand_in "$work/build/program/tessaly" "echo \"tessaly \$*\" >>\"$log\""
PATH="$work/bin:$PATH" TESSALY_BUILD_DIR="$work/build" "$@"
# The configure call is the same for every script.
actual=$(grep -v '^cmake -S ' "$log" | sed -e "s|$work/build|BUILD|g" -e 's/ *$//' | paste -s -d '|' | sed 's/|/ | /g')
expected=${expected//NPROC/$(nproc)}
if [ "$actual" != "$expected" ]; then
  echo "expected: $expected" >&2
  echo "actual:   $actual" >&2
  exit 1
fi
echo "ok: $actual"
