#!/usr/bin/env bash
# Runs a fuzz target once on every seed and every kept crash input, without fuzzing.
# Usage: replay.sh <fuzzer> <directory>...
set -euo pipefail
fuzzer=$1
shift
inputs=()
for directory in "$@"; do
  [ -d "$directory" ] || continue
  while IFS= read -r -d '' file; do inputs+=("$file"); done \
    < <(find "$directory" -type f ! -name README.md -print0 | sort -z)
done
[ ${#inputs[@]} -gt 0 ] || { echo "replay: no inputs in $*" >&2; exit 1; }
exec "$fuzzer" "${inputs[@]}"
