#!/usr/bin/env bash
# Runs each test program whole, in one process (ctest runs every test in a
# process of its own, which hides state one test leaves to the next), and
# checks that it passes and leaves nothing in its temporary directory, its
# working directory or the source tree. Also checks that no test name holds a
# memory dump of a parameter that has no printer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
status() { git -C "$root" status --porcelain 2>/dev/null || true; }

if ctest --test-dir "$build" -N | grep -E -- "-byte object <"; then
  echo "check-test-programs: the test names above show a parameter as a memory dump" >&2
  exit 1
fi

# Short folders: Chromium keeps a socket below the temporary directory, and
# socket paths are limited to about a hundred bytes. Other users may pass
# through them (a test drops its rights to check a read-only file).
work=$(mktemp -d /tmp/tt.XXXXXX)
chmod 755 "$work"
before=$(status)
names=()
pids=()
for program in "$build"/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  n=${#names[@]}
  mkdir -p "$work/$n/t" "$work/$n/c"
  (cd "$work/$n/c" && TMPDIR="$work/$n/t" QT_QPA_PLATFORM=offscreen \
    "$program" >"$work/$name.log" 2>&1) &
  names+=("$name")
  pids+=($!)
done
bad=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$work/$name.log"
    echo "check-test-programs: $name fails when run whole in one process (log: $work/$name.log)" >&2
    bad=1
  fi
  left=$(find "$work/$i/t" "$work/$i/c" -mindepth 1)
  if [ -n "$left" ]; then
    echo "$left"
    echo "check-test-programs: $name leaves the files above behind" >&2
    bad=1
  fi
done
after=$(status)
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") || true
  echo "check-test-programs: the test programs changed the source tree as above" >&2
  bad=1
fi
if [ "$bad" -ne 0 ]; then
  echo "check-test-programs: logs are kept in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "check-test-programs: each of the ${#names[@]} test programs passes run whole in one process and leaves nothing behind"
