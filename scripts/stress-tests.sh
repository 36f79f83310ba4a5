#!/usr/bin/env bash
# Runs the whole test suite on a loaded machine: one busy process per core
# while ctest runs twice as many tests at once as there are cores, a number
# of times (default 3). Prints each run's failures and exits non-zero when
# any run had one. Not part of CI: each run takes long.
#   stress-tests.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=${TESSALY_BUILD_DIR:-$root/build}
cores=$(nproc)

load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
trap 'exit 130' INT TERM HUP
for ((i = 0; i < cores; i++)); do
  yes >/dev/null &
  load+=("$!")
done
echo "load: $cores busy processes; ctest -j $((2 * cores)), $runs runs"

failed_runs=0
for ((run = 1; run <= runs; run++)); do
  log="$build/stress-run-$run.log"
  start=$SECONDS
  ctest --test-dir "$build" -j $((2 * cores)) --output-on-failure >"$log" 2>&1 || true
  summary=$(grep -E "tests passed, [0-9]+ tests failed out of" "$log" || echo "no summary")
  echo "run $run/$runs ($((SECONDS - start)) s): $summary"
  if ! grep -q " 0 tests failed out of" "$log"; then
    failed_runs=$((failed_runs + 1))
    sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
    echo "  output of the run: $log"
  fi
done
echo "$failed_runs of $runs runs had failures"
[[ $failed_runs -eq 0 ]]
