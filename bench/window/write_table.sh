#!/bin/bash
# Writes the table of figures.sh (its figures.tsv) into a Markdown file,
# between the lines "<!-- window figures -->" and "<!-- end of the window
# figures -->", with the day, the core count and the commits it measured.
# Usage: write_table.sh FIGURES_TSV MARKDOWN_FILE
set -euo pipefail
figures=$1 file=$2
begin='<!-- window figures -->' end='<!-- end of the window figures -->'
grep -qx -- "$begin" "$file" && grep -qx -- "$end" "$file" || { echo "write_table.sh: no markers in $file" >&2; exit 1; }
table=$(mktemp)
trap 'rm -f "$table"' EXIT
awk -F'\t' '
  NR == 1 { sub(/^# /, ""); printf "Measured on %s by `make bench`.\n\n", $0; next }
  NR == 2 { print "| " $1 " | " $2 " | " $3 " | " $4 " | " $5 " |"; print "| --- | --- | --- | --- | --- |"; next }
  { for (i = 1; i <= 5; ++i) if ($i == "") $i = " "; print "| " $1 " | " $2 " | " $3 " | " $4 " | " $5 " |" }
  END { print "" }
' OFS='\t' "$figures" >"$table"
awk -v begin="$begin" -v end="$end" -v table="$table" '
  $0 == begin { print; while ((getline line < table) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip
' "$file" >"$file.new"
mv "$file.new" "$file"
