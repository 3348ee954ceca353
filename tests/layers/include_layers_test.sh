#!/bin/bash
# The layering check on small trees: each case writes a few files and says
# whether the check must pass, and what it must name when it fails.
#   include_layers_test.sh CHECK
set -u
check=$1
failures=0

# case NAME EXPECTED_STATUS EXPECTED_TEXT FILE=CONTENT...
case_() {
  local name=$1 status=$2 text=$3
  shift 3
  local tree
  tree=$(mktemp -d)
  for file in "$@"; do
    mkdir -p "$tree/$(dirname "${file%%=*}")"
    printf '%b\n' "${file#*=}" >"$tree/${file%%=*}"
  done
  local out got
  out=$("$check" "$tree" 2>&1)
  got=$?
  rm -rf "$tree"
  if [[ $got != "$status" ]] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: status $got (want $status), output:"
    sed 's/^/  /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

case_ "layers that run down" 0 "top -> low/state" \
  'low/state/a.h=// a' \
  'low/b.h=#include "low/state/a.h"' \
  'top/c.cpp=#include "low/b.h"\n#include "low/state/a.h"\n#include <vector>'
# Different units, so only the folders make the circle.
case_ "two folders including each other" 1 "circle among folders: " \
  'a/x.cpp=#include "b/y.h"' 'b/y.h=// y' \
  'b/z.cpp=#include "a/w.h"' 'a/w.h=// w'
case_ "a circle through three folders" 1 "circle among folders: " \
  'a/x.h=#include "b/y.h"' \
  'b/y.h=#include "c/z.h"' \
  'c/z.h=#include "a/x.h"'
case_ "two units of one folder calling each other" 1 "circle among units: " \
  'a/clock.h=// the clock' \
  'a/clock.cpp=#include "a/clock.h"\n#include "a/frames.h"' \
  'a/frames.h=// frames' \
  'a/frames.cpp=#include "a/frames.h"\n#include "a/clock.h"'
case_ "an include by bare name" 1 'not by path from the root: a/x.cpp includes "y.h"' \
  'a/y.h=// y' \
  'a/x.cpp=#include "y.h"'
case_ "a generated header is no arrow" 0 "" \
  'a/x.cpp=#include "generated_font.h"'

exit $((failures > 0))
