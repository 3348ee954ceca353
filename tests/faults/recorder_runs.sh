#!/bin/bash
# The whole show in the recorder: with and without its outputs, broken into
# during the title and during the wobble, with standard output closed or full
# when the run-time error report is written, and in a read-only folder.
# Judged by exit status, standard output and what is left in the folder.
# Usage: recorder_runs.sh RECORDER MAKE_PICTURES
. "$(dirname "$0")/fault_lib.sh"
install_programs "$1"
mkdir "$work/pictures" && "$2" "$work/pictures" >/dev/null || exit 1

# The trace's last event, and the virtual time of the program's end.
last_event() { tail -n 1 t.txt | cut -d' ' -f2-; }
end_time() { tail -n 1 t.txt | cut -d' ' -f1; }
count() { ls "$@" 2>/dev/null | wc -l; }

# name | set-up in the folder | options | standard output: file, closed or
# full | exit status | output | what the folder must hold afterwards ("same":
# what it held before)
while IFS='|' read -r name setup options stdout status output after; do
  dir=$(show_folder "$name")
  (cd "$dir" && eval "$setup")
  before=$(listing "$dir")
  case $stdout in
    file) redirect=$work/out ;;
    full) redirect=/dev/full ;;
    closed) redirect="" ;;
  esac
  : >"$work/out"
  if [ -n "$redirect" ]; then
    (cd "$dir" && as_user "$work/bin/mudpinwheel-record" $options) >"$redirect" 2>"$work/err"
  else
    (cd "$dir" && as_user "$work/bin/mudpinwheel-record" $options) >&- 2>"$work/err"
  fi
  got=$?
  check "$name" "$got" "$status" "$work/out" "$output" "$work/err"
  if [ "$after" = same ]; then
    [ "$(listing "$dir")" = "$before" ] || fail "$name: the folder changed"
  else
    (cd "$dir" && eval "$after") || fail "$name: the folder does not hold what it should: $after"
  fi
  [ "$name" = outputs ] && full_end=$(cd "$dir" && end_time)
done <<'CASES'
plain|:||file|0||same
outputs|:|--frames f --screens s --trace t.txt --first 4600 --last 4700|file|0||[ "$(count f/*.png)" = 101 ] && [ -f f/004600.png ] && [ -f f/004700.png ] && [ ! -e f/end.png ] && [ "$(count s/*.png)" = 45 ] && [ "$(count s/*.txt)" = 56 ] && [ -f s/004644.png ] && [ -f s/004645.txt ] && [ "$(last_event)" = "exit 0" ]
break-title|:|--break-at 2000 --trace t.txt|file|255|^C\r\n|[ "$(last_event)" = "exit 255" ] && [ "$(end_time)" -lt "$full_end" ] && ! grep -q " out 3d4 08$" t.txt
break-wobble|:|--break-at 75000 --trace t.txt|file|255|^C\r\n|[ "$(last_event)" = "exit 255" ] && [ "$(end_time)" = "$full_end" ]
stdout-closed|rm datas1.dat||closed|2||same
stdout-full|rm datas1.dat||full|2||same
stdout-closed-trace|rm datas1.dat|--trace t.txt|closed|2||[ "$(last_event)" = "exit 2" ] && ! grep -q Runtime t.txt
read-only|chmod 555 .||file|0||same
CASES
finish
