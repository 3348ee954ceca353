#!/bin/bash
# The window program ended from outside, all cases at once on one Xvfb
# server, each show at eight times its pace: SIGINT (a terminal's Ctrl-C),
# SIGTERM and SIGHUP, a window close, SIGINT and SIGHUP ignored from the
# start (a script's background job, nohup) and so still ignored, and
# standard output closed or full when the run-time error report is written.
# Judged by exit status, standard output, standard error, when it ended
# (against the recorder's virtual time), the window gone afterwards and no
# core file.
# A picture that blocks when read (a terminal nobody types into) does not stop
# SIGTERM, a close or Q from ending it at once.
# Usage: window_signals.sh WINDOW_PROGRAM RECORDER CLOSE_WINDOW MAKE_PICTURES HOLD_TERMINAL
. "$(dirname "$0")/fault_lib.sh"
window_program=$1 recorder=$2 close_window=$3 hold_terminal=$5
mkdir "$work/pictures" && "$4" "$work/pictures" >/dev/null || exit 1
ulimit -c unlimited
readonly SPEED=8

# The server may be slow to start beside the other tests: it is given a
# third of the test's time (ctest's limit is 200 s).
start_xvfb "$work" 60 || exit 1

# The recorder's virtual time of the end, in ms of wall time at $SPEED, for
# a run with OPTIONS.
virtual_end() {
  (cd "$work/pictures" && "$recorder" --trace "$work/ref.trace" "$@" >/dev/null)
  echo $(($(tail -n 1 "$work/ref.trace" | cut -d' ' -f1) / 1000 / SPEED))
}
show_end=$(virtual_end)

# A terminal that nobody types into, for the pictures that block.
"$hold_terminal" >"$work/tty" &
holder=$!
at_exit "kill $holder"
for _ in $(seq 100); do [ -s "$work/tty" ] && break; sleep 0.05; done

# name | pictures? (yes, no: datas1.dat missing, or blocking: datas1.dat the terminal) | signals
# ignored from the start (- none) | standard output | what is done to it, at
# ms after the start | exit status | output | the end: at ms after the start
# (the recorder's time, up to 3 s late), or "soon" (within 1 s of what was
# done) | standard error: empty, or "hint" (one line on the missing picture)
cases='int-title|yes|-|file|kill -INT|250|130||soon|
int-wobble|yes|-|file|kill -INT|'$((72000 / SPEED))'|130||soon|
term|yes|-|file|kill -TERM|1500|255||soon|
hup|yes|-|file|kill -HUP|1500|255||soon|
close|yes|-|file|close|1500|255||soon|
int-ignored|yes|INT|file|kill -INT|250|0||'$show_end'|
hup-ignored|yes|HUP|file|kill -HUP|250|0||'$show_end'|
term-blocked|blocking|-|file|kill -TERM|1500|255||soon|
close-blocked|blocking|-|file|close|1500|255||soon|
q-blocked|blocking|-|file|key q|1500|255||soon|
stdout-closed|no|-|closed|-|0|2|||hint
stdout-full|no|-|full|-|0|2|||hint'

runs=()
while IFS='|' read -r name pictures ignored stdout action at status output end err; do
  dir=$work/$name
  mkdir "$dir"
  # Without the first picture, but with the others, so that the folder is
  # the show's and no set found beside the program is played instead.
  if [ "$pictures" = no ]; then
    cp "$work"/pictures/datas[23].dat "$dir/"
  else
    cp "$work"/pictures/datas?.dat "$dir/"
  fi
  [ "$pictures" = blocking ] && ln -sf "$(cat "$work/tty")" "$dir/datas1.dat"
  (
    cd "$dir"
    case $stdout in
      file) exec >out ;;
      full) exec >/dev/full ;;
      closed) exec >&- ;;
    esac
    start=$(ms)
    # Signals as a terminal gives them (a script's background job ignores
    # SIGINT), but those the case ignores.
    signals=(--default-signal=INT,HUP)
    [ "$ignored" = - ] || signals+=(--ignore-signal="$ignored")
    # A folder without pictures is the show's: no set is looked for elsewhere.
    folder=()
    [ "$pictures" = no ] && folder=(--pictures .)
    env "${signals[@]}" "$window_program" --speed $SPEED "${folder[@]}" 2>err &
    app=$!
    # A program that does not end is killed when the show is long over.
    { timeout 150 tail --pid=$app -f /dev/null || kill -KILL $app; } </dev/null >/dev/null 2>&1 &
    window=""
    for _ in $(seq 200); do
      window=$(xdotool search --pid $app 2>/dev/null | head -n 1)
      [ -n "$window" ] && break
      sleep 0.05
    done
    if [ "$action" != - ]; then
      sleep "$(awk -v t=$((at - $(ms) + start)) 'BEGIN { print (t > 0 ? t / 1000 : 0) }')"
      acted=$(ms)
      case $action in
        close) "$close_window" "$window" ;;
        key*) xdotool key --window "$window" "${action#key }" 2>/dev/null ;;
        *) $action $app ;;
      esac
    fi
    wait $app
    echo "$? $(($(ms) - start)) $((${acted:-0} - start)) $window" >result
  ) &
  runs+=($!)
done <<<"$cases"
wait "${runs[@]}"

while IFS='|' read -r name pictures ignored stdout action at status output end err; do
  dir=$work/$name
  read -r got ended acted window <"$dir/result"
  echo "$name: status $got after $ended ms"
  [ -f "$dir/out" ] || : >"$dir/out"
  if [ "$err" = hint ]; then
    grep -q '^mudpinwheel: cannot read the picture datas1\.dat in .*make-pictures' "$dir/err" && [ "$(wc -l <"$dir/err")" -eq 1 ] ||
      fail "$name: no one-line hint on the missing picture: $(head -c 500 "$dir/err")"
    : >"$dir/err"
  fi
  check "$name" "$got" "$status" "$dir/out" "$output" "$dir/err"
  if [ "$end" = soon ]; then
    [ $((ended - acted)) -lt 1000 ] || fail "$name: ended $((ended - acted)) ms after it was told to"
  elif [ -n "$end" ]; then
    [ "$ended" -ge $((end - 15)) ] && [ "$ended" -le $((end + 3000)) ] || fail "$name: ended at $ended ms, not at $end ms"
  fi
  [ -z "$window" ] || ! xwininfo -id "$window" >/dev/null 2>&1 || fail "$name: the window is still there"
  [ -z "$(ls "$dir" | grep core)" ] || fail "$name: left a core file"
done <<<"$cases"
finish
