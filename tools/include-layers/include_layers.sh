#!/bin/bash
# Draws the folder-level include graph of a source tree and checks that it
# has layers: every quoted include is written by path from the tree's root,
# no folder includes itself back through others and no unit (a header with
# its source) does, so every arrow runs down. Prints the folders' arrows,
# then any fault; exits 1 on a fault.
#   include_layers.sh [SRC_DIR]   (default: the src folder beside this tool)
set -u
src=${1:-$(cd "$(dirname "$0")/../../src" && pwd)}
cd "$src" || exit 2

faults=0
arrows=$(mktemp) units=$(mktemp)
trap 'rm -f "$arrows" "$units"' EXIT

while IFS= read -r file; do
  from=$(dirname "$file")
  while IFS= read -r included; do
    if [[ -f $included ]]; then
      to=$(dirname "$included")
    elif [[ -f $from/$included ]]; then
      echo "not by path from the root: $file includes \"$included\""
      faults=1
      to=$(dirname "$from/$included")
    else
      continue  # a generated or system header
    fi
    [[ $to != "$from" ]] && echo "$from $to" >>"$arrows"
    [[ -f $included ]] || included=$from/$included
    echo "${file%.*} ${included%.*}" >>"$units"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

sort -u "$arrows" | awk '{ print $1 " -> " $2 }'
# tsort names the members of each circle on its standard error.
circles() {
  local loops
  loops=$(sort -u "$2" | awk '$1 != $2' | tsort 2>&1 >/dev/null)
  [[ -z $loops ]] && return 0
  echo "$loops" | awk -v kind="$1" '
    /input contains a loop/ { if (line) print line; line = "circle among " kind ":"; next }
    { sub(/^tsort: /, ""); line = line " " $0 }
    END { if (line) print line }'
  return 1
}
circles folders "$arrows" || faults=1
circles units "$units" || faults=1
exit $faults
