#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test, with
# $TESSALY_JOBS parallel jobs (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export TESSALY_JOBS=${TESSALY_JOBS:-$(nproc)}
"$root/scripts/install-deps.sh"
# Every include points down the layers of the code.
"$root/scripts/check-layers.sh"
"$root/scripts/build.sh"
# A second build with nothing new must do nothing (generated sources are
# written only when their text changes).
if ! "$root/scripts/build.sh" | grep -q "no work to do"; then
  echo "test.sh: a second build with nothing changed rebuilt something" >&2
  exit 1
fi
build=${TESSALY_BUILD_DIR:-$root/build}
ctest --test-dir "$build" --output-on-failure -j "$TESSALY_JOBS"
"$root/scripts/check-test-programs.sh"
# A short, bounded run of each fuzz target: the VBScript parser and the SQL
# translation, and the number reader and the stored-date rule, small enough
# to cover in a few seconds.
for target in vbscript_parser_fuzz access_sql_fuzz; do "$root/scripts/fuzz.sh" 18 "$target"; done
for target in number_reader_fuzz stored_date_fuzz; do "$root/scripts/fuzz.sh" 6 "$target"; done
