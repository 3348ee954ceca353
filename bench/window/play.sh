#!/bin/bash
# Plays one program on a display of its own (an Xvfb of 1920 x 1080), the
# program on one core and its X server on another, and writes what it
# measured to files OUT.*:
#   OUT.cpu       CPU time and wall time in ns, as "cpu wall"
#   OUT.tree.kb   peak resident memory of the program plus its children's
#   OUT.start     the wall clock (CLOCK_REALTIME, ns) just before the start
#   OUT.presents  the wall clock of every presented frame (window app only)
#   OUT.keys      the wall clock of every key press the app took (window app only)
# MODE is one of
#   whole         until the program ends by itself; CPU and wall from the start
#   size:WxH      the same, the window resized to W x H once it is mapped
#   first         until the first frame is presented, then SIGTERM
#   seconds:N     N s from 3 s after the start (starting up is over), then SIGTERM
#   seek:N        as seconds:N, then the End key, and SIGTERM once the frame
#                 it asks for is presented
# Usage: play.sh OUT APP_CORE X_CORE MODE PROGRAM [ARG...]
set -euo pipefail
out=$1 app_core=$2 x_core=$3 mode=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)

# On a machine busy with other work, the players and their servers go first
# (when allowed), so that the pacing figures are theirs, not the others'.
priority=""
[ "$(id -u)" -eq 0 ] && priority="nice -n -10"

# A display number left by an earlier run would be taken for this one's.
rm -f "$out.display"
$priority taskset -c "$x_core" Xvfb -screen 0 1920x1080x24 -nolisten tcp -displayfd 3 3>"$out.display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
until [ -s "$out.display" ]; do
  kill -0 $server 2>/dev/null || { echo "play.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.02
done
export DISPLAY=":$(cat "$out.display")"

now_ns() { date +%s%N; }
# Time on a CPU, in ns, of all the program's threads; fails once it is gone.
cpu_ns() {
  local task sum=0 ns
  [ -d /proc/$app/task ] || return 1
  for task in /proc/$app/task/*; do
    read -r ns _ 2>/dev/null <"$task/schedstat" && sum=$((sum + ns))
  done
  echo $sum
}
peak_kb() { awk '/^VmHWM/ {print $2}' /proc/$1/status 2>/dev/null || true; }

now_ns >"$out.start"
MUD_PRESENT_LOG=$out.presents MUD_KEY_LOG=$out.keys LD_PRELOAD="${PRESENT_LOG:-}" \
  $priority taskset -c "$app_core" "$@" >/dev/null 2>"$out.stderr" &
app=$!
started=$(cat "$out.start")

# Read while the program runs: its peak memory, its CPU time (the last read
# just before its end) and, during the first 3 s, its children's peaks (the
# renderer probe's), added to its own: an upper bound, as if all peaked at once.
declare -A child_kb=()
app_kb=0 cpu=0
sample() {
  local kb child c
  kb=$(peak_kb $app)
  [ -n "$kb" ] && app_kb=$kb
  c=$(cpu_ns 2>/dev/null) && [ "$c" -gt "$cpu" ] && cpu=$c
  [ "$(($(now_ns) - started))" -lt 3000000000 ] || return 0
  for child in $(pgrep -P $app); do
    kb=$(peak_kb $child)
    [ -n "$kb" ] && [ "$kb" -gt "${child_kb[$child]:-0}" ] && child_kb[$child]=$kb
  done
  return 0
}
# Until the end of the program, or `seconds` (from 3 s after the start).
run() {
  local until=$((started + 3000000000 + ${1:-1000000} * 1000000000))
  while kill -0 $app 2>/dev/null && [ "$(now_ns)" -lt $until ]; do
    sample
    [ "$(($(now_ns) - started))" -lt 3000000000 ] && sleep 0.01 || sleep 0.1
  done
}

case $mode in
  whole | size:*)
    if [ "${mode%%:*}" = size ]; then
      size=${mode#size:}
      xdotool search --sync --onlyvisible --name "mud  pinwheel" windowsize "${size%x*}" "${size#*x}" >/dev/null 2>&1 &
    fi
    run
    echo "$cpu $(($(now_ns) - started))" >"$out.cpu"
    wait $app || true
    ;;
  first)
    for _ in $(seq 1000); do
      [ -s "$out.presents" ] && break
      sleep 0.005
    done
    kill -TERM $app 2>/dev/null || true
    wait $app || true
    ;;
  seconds:* | seek:*)
    run 0
    from=$(now_ns) cpu_from=$cpu
    run "${mode#*:}"
    echo "$((cpu - cpu_from)) $(($(now_ns) - from))" >"$out.cpu"
    if [ "${mode%%:*}" = seek ]; then
      presented=$(wc -l <"$out.presents")
      xdotool search --onlyvisible --name "mud  pinwheel" windowfocus --sync key End >/dev/null 2>&1
      for _ in $(seq 500); do
        [ "$(wc -l <"$out.presents")" -gt "$presented" ] && break
        sleep 0.01
      done
    fi
    run 0
    kill -TERM $app 2>/dev/null || true
    wait $app || true
    ;;
esac
children=0
for kb in "${child_kb[@]}"; do children=$((children + kb)); done
echo $((app_kb + children)) >"$out.tree.kb"
