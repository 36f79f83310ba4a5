#!/usr/bin/env bash
# Runs each test program's tests together in one process (ctest runs every
# test in a process of its own, which hides state one test leaves to the
# next), and checks that they pass and leave nothing in their temporary
# directory, their working directory or the source tree. Also checks that no
# test name holds a memory dump of a parameter that has no printer.
#
# A long program runs in parts of whole test suites, each part one process,
# so that the parts run side by side: state that a test leaves to the tests
# of its own suite (and of the suites sharing its part) still shows. Parts
# are cut by the times ctest last measured (build/Testing), else a second a
# test not measured. Programs whose every test runs the program in a child process are
# not run again: ctest ran them, and their own process keeps nothing from
# one test to the next.
#
# $TESSALY_JOBS parts run at once (default: one per processor), longest
# first; $TESSALY_PART_SECONDS is the time a part is cut at (default 240).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
jobs=${TESSALY_JOBS:-$(nproc)}
part_seconds=${TESSALY_PART_SECONDS:-240}
# Each test of these starts the program in a process of its own.
child_process_programs=" test_journeys "
status() { git -C "$root" status --porcelain 2>/dev/null || true; }

if ctest --test-dir "$build" -N | grep -E -- "-byte object <|GetParam\(\) = 0x[0-9a-f]+$"; then
  echo "check-test-programs: the test names above show a parameter as a memory dump" >&2
  exit 1
fi

# The parts of one program, a line each: estimated seconds, then the filter
# of its suites. Suites keep the order the program lists them in, so a part
# holds neighbouring suites, mostly of one source file.
parts_of() {
  local program=$1 costs=$build/Testing/Temporary/CTestCostData.txt
  [ -f "$costs" ] || costs=/dev/null
  "$program" --gtest_list_tests | awk -v cap="$part_seconds" -v costs="$costs" '
    FILENAME == costs { if ($1 == "---") listed = 1; if (!listed && $(NF - 1) > 0) cost[$1] = $NF; next }
    /^[^ ]/ { suite = ""; if (sub(/\.$/, "", $1)) { suite = $1; order[++n] = suite }; next }
    suite == "" { next }
    { test = suite "." $1; seconds[suite] += (test in cost) ? cost[test] : 1 }
    END {
      for (i = 1; i <= n; i++) {
        s = order[i]
        if (filter != "" && sum + seconds[s] > cap) { printf "%d %s\n", sum + 1, filter; filter = ""; sum = 0 }
        filter = filter (filter == "" ? "" : ":") s ".*"
        sum += seconds[s]
      }
      if (filter != "") printf "%d %s\n", sum + 1, filter
    }' "$costs" -
}

# Short folders: Chromium keeps a socket below the temporary directory, and
# socket paths are limited to about a hundred bytes. Other users may pass
# through them (a test drops its rights to check a read-only file).
work=$(mktemp -d /tmp/tt.XXXXXX)
chmod 755 "$work"
before=$(status)

plan=()  # "seconds program filter", longest first
programs=0
for program in "$build"/tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  [[ $child_process_programs == *" $name "* ]] && continue
  programs=$((programs + 1))
  while read -r seconds filter; do
    plan+=("$seconds $program $filter")
  done < <(parts_of "$program")
done
mapfile -t plan < <(printf '%s\n' "${plan[@]}" | sort -rn)

declare -A label_of=()
bad=0
finish() {
  local pid=$1 code=$2 n=${label_of[$1]}
  local label=${n#* }
  n=${n%% *}
  if [ "$code" -ne 0 ]; then
    tail -n 40 "$work/$n.log"
    echo "check-test-programs: $label fails when its tests run together in one process (log: $work/$n.log)" >&2
    bad=1
  fi
  local left
  left=$(find "$work/$n/t" "$work/$n/c" -mindepth 1)
  if [ -n "$left" ]; then
    echo "$left"
    echo "check-test-programs: $label leaves the files above behind" >&2
    bad=1
  fi
}

running=0
for n in "${!plan[@]}"; do
  read -r _ program filter <<<"${plan[$n]}"
  if [ "$running" -ge "$jobs" ]; then
    code=0
    wait -n -p done_pid || code=$?
    finish "$done_pid" "$code"
    running=$((running - 1))
  fi
  mkdir -p "$work/$n/t" "$work/$n/c"
  (cd "$work/$n/c" && TMPDIR="$work/$n/t" QT_QPA_PLATFORM=offscreen \
    exec "$program" --gtest_filter="$filter" >"$work/$n.log" 2>&1) &
  label_of[$!]="$n $(basename "$program") (${filter//.\*/})"
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  code=0
  wait -n -p done_pid || code=$?
  finish "$done_pid" "$code"
  running=$((running - 1))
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
echo "check-test-programs: the tests of each of the $programs test programs pass run together" \
  "(in ${#plan[@]} parts of whole suites) and leave nothing behind"
