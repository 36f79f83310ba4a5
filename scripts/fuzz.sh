#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (address and
# undefined-behaviour checks) against the few core sources each needs, and
# runs each for a bounded time: fuzz.sh [seconds per target, default 60]
# [target name, default all].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
only=${2:-}
out=${TESSALY_BUILD_DIR:-$root/build}/fuzz
mkdir -p "$out"

# fuzz_target name dict seed-folder sources...
fuzz_target() {
  local name=$1 dict=$2 seeds=$3
  shift 3
  [[ -n $only && $only != "$name" ]] && return 0
  mkdir -p "$out/$name.corpus"
  # shellcheck disable=SC2046
  clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" $(pkg-config --cflags Qt6Core) "$@" $(pkg-config --libs Qt6Core sqlite3) \
    -o "$out/$name"
  local log="$out/$name.log"
  # New inputs go to the work corpus; the seed folder seeds it.
  if "$out/$name" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
    -dict="$dict" -artifact_prefix="$out/$name-" "$out/$name.corpus" "$seeds" >"$log" 2>&1; then
    echo "$name: no crash in ${seconds}s ($(grep -c '' "$log") log lines in $log)"
  else
    tail -n 60 "$log"
    echo "$name: FAILED, see $log"
    exit 1
  fi
}

common=("$root/src/common/variant.cpp" "$root/src/common/vb_date.cpp" "$root/src/common/vb_math.cpp")

# The number reader and the rule of a stored date, seeded by a few texts.
number_seeds="$out/number_seeds"
mkdir -p "$number_seeds"
n=0
for text in '12' '-3.5e2' '&HFFFF' '&H8000000000000000' '１２' '2024/04/01' '12:00' \
  '3000000' '1e300' '2026-04-30 00:00:00' '24:00:00' '9999-12-31 23:59:59'; do
  n=$((n + 1))
  printf '%s' "$text" >"$number_seeds/$n"
done
fuzz_target number_reader_fuzz "$root/fuzz/numbers.dict" "$number_seeds" \
  "$root/fuzz/number_reader_fuzz.cpp" "${common[@]}"
fuzz_target stored_date_fuzz "$root/fuzz/numbers.dict" "$number_seeds" \
  "$root/fuzz/stored_date_fuzz.cpp" "$root/src/db/db_values.cpp" "$root/src/db/db_error.cpp" \
  "$root/src/common/failed_reads.cpp" "${common[@]}"

fuzz_target vbscript_parser_fuzz "$root/fuzz/vbscript.dict" "$root/tests/script/corpus" \
  "$root/fuzz/vbscript_parser_fuzz.cpp" "$root/src/script/vbs_lexer.cpp" \
  "$root/src/script/vbs_parser.cpp" "$root/src/script/vbs_expression_parser.cpp" "${common[@]}"

# The SQL texts the program writes seed the translation, one file each.
sql_seeds="$out/access_sql_seeds"
mkdir -p "$sql_seeds"
n=0
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] && continue
  n=$((n + 1))
  printf '%s' "${line#*: }" >"$sql_seeds/$n.sql"
done <"$root/tests/db/sql_corpus.txt"
fuzz_target access_sql_fuzz "$root/fuzz/access_sql.dict" "$sql_seeds" \
  "$root/fuzz/access_sql_fuzz.cpp" "$root/src/db/access_sql.cpp" "$root/src/db/db_values.cpp" \
  "$root/src/db/db_error.cpp" "$root/src/common/failed_reads.cpp" "${common[@]}"
