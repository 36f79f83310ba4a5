#!/usr/bin/env bash
# One of the databases that the build lays down left with no bytes (an
# interrupted copy, a tool that made the file), the other holding bytes, in
# the program folder of a build folder of its own: the configure step, which
# every build command runs first, takes the empty one away, so that the
# build's step lays it down as it lays down a missing one, and keeps the
# other as it is.
#   check_empty_database.sh SOURCE_DIR EMPTY KEPT
# EMPTY and KEPT name a database by its path in the program folder.
set -euo pipefail
source=$1
empty=$2
kept=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$work/build/program
mkdir -p "$(dirname "$program/$empty")" "$(dirname "$program/$kept")"
: >"$program/$empty"
printf '%s' "the user's data" >"$program/$kept"
cmake -S "$source" -B "$work/build" -G Ninja -DTESSALY_BUILD_GUI=OFF -DTESSALY_BUILD_TESTS=OFF \
  -DTESSALY_BUILD_BENCH=OFF >/dev/null
if [ -e "$program/$empty" ]; then
  echo "$empty, which has no bytes, is kept: the build will not lay it down" >&2
  exit 1
fi
if [ "$(cat "$program/$kept")" != "the user's data" ]; then
  echo "$kept, which holds bytes, was changed" >&2
  exit 1
fi
echo "ok: $empty to be laid down again, $kept kept"
