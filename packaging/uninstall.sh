#!/bin/sh
# `make uninstall`: removes the files that install.sh noted in RECORD, then the
# folders it made for them, deepest first, where nothing else is left in them.
# Usage: uninstall.sh RECORD
set -eu
record=$1
if [ ! -f "$record" ]; then
  echo "uninstall: nothing to remove, $record is missing (no make install since the last uninstall)" >&2
  exit 1
fi
grep -v '/$' "$record" | while read -r file; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    echo "-- Removing: $file"
    rm -f "$file"
  fi
done
grep '/$' "$record" | sort -r | while read -r dir; do
  if rmdir "$dir" 2>/dev/null; then echo "-- Removing: $dir"; fi
done
rm -f "$record"
