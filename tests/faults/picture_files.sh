#!/bin/bash
# The recorder with something bad in place of the first picture, datas1.dat.
# Judged by exit status, standard output, and the folder's listing, which the
# show must leave as it found it. Usage: picture_files.sh RECORDER MAKE_PICTURES
. "$(dirname "$0")/fault_lib.sh"
install_programs "$1"
mkdir "$work/pictures" && "$2" "$work/pictures" >/dev/null || exit 1
good=$work/pictures/datas1.dat

# name | exit status (and so the report) | how datas1.dat is made
while IFS='|' read -r name status setup; do
  dir=$(show_folder "$name")
  (cd "$dir" && rm datas1.dat && eval "$setup") || { fail "$name: cannot set up"; continue; }
  before=$(listing "$dir")
  (cd "$dir" && as_user "$work/bin/mudpinwheel-record") >"$work/out" 2>"$work/err"
  got=$?
  report=""
  [ "$status" -ne 0 ] && report=$(printf 'Runtime error %03d at 0000:0A3C.\\r\\n' "$status")
  check "$name" "$got" "$status" "$work/out" "$report" "$work/err"
  [ "$(listing "$dir")" = "$before" ] || fail "$name: the folder changed"
done <<'CASES'
missing|2|:
empty|0|: >datas1.dat
1-byte|0|head -c 1 "$good" >datas1.dat
1077-bytes|0|head -c 1077 "$good" >datas1.dat
1078-bytes|0|head -c 1078 "$good" >datas1.dat
65077-bytes|0|head -c 65077 "$good" >datas1.dat
65078-bytes|0|cp "$good" datas1.dat
65079-bytes|0|{ cat "$good"; printf x; } >datas1.dat
10-MB|0|{ cat "$good"; head -c $((10 * 1024 * 1024 - 65078)) /dev/zero; } >datas1.dat
directory|5|mkdir datas1.dat
unreadable|5|cp "$good" datas1.dat && chmod 000 datas1.dat
dev-zero|0|ln -s /dev/zero datas1.dat
CASES
finish
