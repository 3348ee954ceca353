#!/bin/bash
# The wall time of `make test` on a clean clone of this checkout's HEAD, on
# two cores (the smallest machine the suite is meant for), the figure a new
# contributor and CI see. Packages are taken as installed, and ccache's
# cache as it is (filled by an earlier run on the machine), or with --cold
# an empty one of its own, as on a machine's first run.
# Usage: suite_time.sh [--cold] [GOAL_SECONDS]
set -euo pipefail
cache="ccache's cache as it is"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = --cold ]; then
  export CCACHE_DIR=$work/ccache
  cache="ccache's cache empty"
  shift
fi
goal=${1:-360}
top=$(git rev-parse --show-toplevel)
git clone -q "$top" "$work/clone"
# The first two of the cores this process may use.
cores=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }' |
  head -n 2 | paste -sd,)
start=$(date +%s)
if (cd "$work/clone" && taskset -c "$cores" make test) >"$work/log" 2>&1; then result=passed; else result=FAILED; fi
seconds=$(($(date +%s) - start))
# Each stage's line: what it did and its seconds.
grep -F ' ... ' "$work/log" || true
printf '\n%-46s %9d s  %9d s  %6.2fx  %s (%s, cores %s, %s)\n' "make test on a clean clone, two cores" "$seconds" "$goal" \
  "$(awk -v a="$seconds" -v b="$goal" 'BEGIN { print a / b }')" "$([ "$seconds" -lt "$goal" ] && echo ok || echo MISSED)" \
  "$result" "$cores" "$cache"
[ "$result" = passed ] || { tail -n 30 "$work/log"; exit 1; }
