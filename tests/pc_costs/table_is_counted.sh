#!/bin/sh
# The checked-in cost table and figures page are what the counting tool
# writes now. Skipped (77) when the tool's packages are missing.
set -eu
source_dir=$1
for tool in bcc ld86 nasm; do command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
/usr/bin/python3 -c 'import unicorn, capstone' 2>/dev/null || { echo "no unicorn or capstone: skipped"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$source_dir/tools/pc-costs/pc_costs.py" "$out/table.cpp" "$out/page.md"
status=0
diff -u "$source_dir/src/machine/state/pc_cost_table.cpp" "$out/table.cpp" || status=1
diff -u "$source_dir/docs/period-pcs.md" "$out/page.md" || status=1
[ $status -eq 0 ] || echo "the checked-in table or page is not the tool's output: run make pc-costs"
exit $status
