#!/bin/bash
# The wall time of `make test` on a clean clone of this checkout's HEAD, the
# figure a new contributor and CI see. Packages are taken as installed.
# Usage: suite_time.sh [GOAL_SECONDS]
set -euo pipefail
goal=${1:-300}
top=$(git rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$top" "$work/clone"
start=$(date +%s)
if (cd "$work/clone" && make test) >"$work/log" 2>&1; then result=passed; else result=FAILED; fi
seconds=$(($(date +%s) - start))
printf '\n%-46s %9d s  %9d s  %6.2fx  %s (%s, %d cores)\n' "make test on a clean clone" "$seconds" "$goal" \
  "$(awk -v a="$seconds" -v b="$goal" 'BEGIN { print a / b }')" "$([ "$seconds" -lt "$goal" ] && echo ok || echo MISSED)" \
  "$result" "$(nproc)"
[ "$result" = passed ] || { tail -n 30 "$work/log"; exit 1; }
