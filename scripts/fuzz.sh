#!/usr/bin/env bash
# Builds the VBScript parser fuzz target with clang's libFuzzer (address and
# undefined-behaviour checks) against the few core sources it needs, and runs
# it for a bounded time: fuzz.sh [seconds, default 60].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${TESSALY_BUILD_DIR:-$root/build}/fuzz
mkdir -p "$out/corpus"
sources=(
  "$root/fuzz/vbscript_parser_fuzz.cpp"
  "$root/src/script/vbs_lexer.cpp"
  "$root/src/script/vbs_parser.cpp"
  "$root/src/script/vbs_expression_parser.cpp"
  "$root/src/common/variant.cpp"
  "$root/src/common/vb_date.cpp"
  "$root/src/common/vb_math.cpp"
)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) \
  -o "$out/vbscript_parser_fuzz"
log="$out/vbscript_parser_fuzz.log"
# New inputs go to the work corpus; the judging-script corpus seeds it.
if "$out/vbscript_parser_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
  -dict="$root/fuzz/vbscript.dict" -artifact_prefix="$out/" "$out/corpus" "$root/tests/script/corpus" >"$log" 2>&1; then
  echo "vbscript parser fuzz: no crash in ${seconds}s ($(grep -c '' "$log") log lines in $log)"
else
  tail -n 60 "$log"
  echo "vbscript parser fuzz: FAILED, see $log"
  exit 1
fi
