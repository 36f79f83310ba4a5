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

work="$build/test-programs"
rm -rf "$work"
before=$(status)
names=()
pids=()
for program in "$build"/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  mkdir -p "$work/$name/tmp" "$work/$name/cwd"
  (cd "$work/$name/cwd" && TMPDIR="$work/$name/tmp" QT_QPA_PLATFORM=offscreen \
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
  left=$(find "$work/$name/tmp" "$work/$name/cwd" -mindepth 1)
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
[ "$bad" -eq 0 ] || exit 1
rm -rf "$work"
echo "check-test-programs: each of the ${#names[@]} test programs passes run whole in one process and leaves nothing behind"
