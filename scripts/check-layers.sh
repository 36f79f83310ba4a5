#!/usr/bin/env bash
# Fails, naming the file and the include, when an #include in src/ points up
# the layer order written in include-layers.txt beside this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/src"
find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort |
  xargs grep -H '^#include "' |
  awk -v layers="$root/scripts/include-layers.txt" '
    BEGIN {
      while ((getline line < layers) > 0) {
        if (line ~ /^#/ || line ~ /^[ \t]*$/) continue
        rank[line] = ++n
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      from = file; sub(/\/.*/, "", from)
      to = inc; sub(/\/.*/, "", to)
      if (file == "main.cpp") next
      if (!(from in rank)) { print "src/" file ": folder " from " is not in include-layers.txt"; bad++; next }
      if (!(to in rank)) { print "src/" file ": includes \"" inc "\" from a folder not in include-layers.txt"; bad++; next }
      if (rank[to] > rank[from]) { print "src/" file ": includes \"" inc "\", a layer above " from; bad++ }
    }
    END {
      if (bad) { print bad " include(s) point up the layers"; exit 1 }
    }'
