#!/bin/sh
# Runs one stage of a make target quietly: a line that says what it does and
# how it went, its output kept in LOG and printed only when it fails (in full,
# less ctest's lines for the tests that passed). With V=1 the output shows as
# it comes, and nothing is added.
# Usage: step.sh LOG WHAT COMMAND [ARG...]
set -u
log=$1 what=$2
shift 2
if [ "${V:-0}" = 1 ]; then exec "$@"; fi
mkdir -p "$(dirname "$log")"
printf '%s ... ' "$what"
start=$(date +%s)
"$@" >"$log" 2>&1
status=$?
seconds=$(($(date +%s) - start))
if [ $status -ne 0 ]; then
  echo "failed (status $status, $seconds s); its output ($log):"
  grep -Ev '^ *([0-9]+/[0-9]+ )?Test +#[0-9]+: .* Passed|^ +Start +[0-9]+: ' "$log"
  exit $status
fi
# ctest's tally, for the stages that run tests.
tally=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1 tests passed, /p' "$log" | tail -n 1)
echo "${tally:-ok, }$seconds s"
