#!/bin/bash
# The fuzzer's seed corpus: the three real pictures and files cut around the
# layout's boundaries (empty, 1 byte, header only, header and colour table,
# one byte short, one byte long). Usage: make_seeds.sh MAKE_PICTURES DIR
set -euo pipefail
make_pictures=$1 dir=$2
rm -rf "$dir"
mkdir -p "$dir"
"$make_pictures" "$dir" >/dev/null
picture=$dir/datas1.dat
for size in 0 1 54 1077 1078 65077; do head -c "$size" "$picture" >"$dir/cut-$size"; done
{ cat "$picture"; printf x; } >"$dir/long-65079"
