#!/usr/bin/env bash
# Fuzzes one target for a bounded time, from its seeds and the corpus that earlier runs grew
# in the build tree. A crash leaves its input under <work>.crashes/: commit it to
# fuzz/regressions/<target>/ with the fix, and the replay test keeps it fixed.
# Usage: run_fuzzer.sh <fuzzer> <seeds> <work corpus> <seconds> [dictionary]
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4 dictionary=${5:-}
mkdir -p "$work" "$work.crashes"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192
         -print_final_stats=1 -artifact_prefix="$work.crashes/")
[ -z "$dictionary" ] || options+=(-dict="$dictionary")
exec "$fuzzer" "${options[@]}" "$work" "$seeds"
