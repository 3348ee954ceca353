#!/bin/bash
# Whole-process figures, each beside its goal: the window app playing under
# Xvfb for 10 s in its 960 x 720 window and fullscreen at 1920 x 1080 (CPU
# time as a share of one core, how presented frames keep the 70 Hz beat, the
# time from start to the first one, peak memory, of the process and of its
# tree), paused (CPU), and the recorder's peak memory headless.
# Usage: process_figures.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=10
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bin/make-pictures" . >/dev/null

# Peak resident memory (VmHWM) of a process, read just before it exits.
/usr/bin/time -f %M -o recorder.kb "$build/bin/mudpinwheel-record" >/dev/null

# The window: started with the presentation log preloaded, stopped by SIGTERM
# after SECONDS; its CPU time (after the first second) and peak memory read
# from /proc just before. The tree's peak adds the peaks of the children it
# starts (the renderer probe's, at the start), each read every 10 ms during
# the first 3 s: an upper bound, as if all peaked at once.
# Usage: window.sh BUILD SECONDS NAME [OPTION...]; files NAME.*.
cat >window.sh <<'INNER'
  build=$1 seconds=$2 name=$3
  shift 3
  ticks=$(getconf CLK_TCK)
  date +%s%N >$name.start
  MUD_PRESENT_LOG=$name.presents LD_PRELOAD="$build/bench/core/libpresent_log.so" "$build/bin/mudpinwheel" "$@" >/dev/null &
  app=$!
  # CPU time from 1 s after the start, when starting up is over (the first
  # frame's time is a figure of its own).
  cpu_ns() { read -r -a stat < <(sed 's/.*) //' /proc/$app/stat); echo $(( (stat[11] + stat[12]) * 1000000000 / ticks )); }
  peak_kb() { awk '/^VmHWM/ {print $2}' /proc/$1/status 2>/dev/null; }
  (
    declare -A child_kb=()
    for _ in $(seq 300); do
      for child in $(pgrep -P $app); do
        kb=$(peak_kb $child)
        [ -n "$kb" ] && [ "$kb" -gt "${child_kb[$child]:-0}" ] && child_kb[$child]=$kb
      done
      sleep 0.01
    done
    children=0
    for kb in "${child_kb[@]}"; do children=$((children + kb)); done
    echo $children >$name.children.kb
  ) &
  children_sampler=$!
  sleep 1
  from=$(date +%s%N) cpu_from=$(cpu_ns)
  sleep "$((seconds - 1))"
  now=$(date +%s%N)
  echo "$(( $(cpu_ns) - cpu_from )) $(( now - from ))" >$name.cpu
  peak_kb $app >$name.kb
  wait $children_sampler
  echo $(($(cat $name.kb) + $(cat $name.children.kb))) >$name.tree.kb
  kill -TERM $app
  wait $app || true
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash window.sh "$build" "$seconds" window
xvfb-run -a -s "-screen 0 1920x1080x24" bash window.sh "$build" "$seconds" fullscreen --fullscreen
xvfb-run -a -s "-screen 0 1280x1024x24" bash window.sh "$build" "$seconds" paused --paused --start 20

share() { read -r cpu wall <"$1.cpu"; echo "$cpu $wall" | awk '{ printf "%.3f", 100 * $1 / $2 }'; }
read -r cpu wall <window.cpu
awk -v start="$(cat window.start)" -v cpu="$cpu" -v wall="$wall" -v window="$(cat window.kb)" \
    -v tree="$(cat window.tree.kb)" -v recorder="$(cat recorder.kb)" -v seconds="$seconds" -v fullscreen="$(share fullscreen)" -v paused="$(share paused)" '
  { t[NR] = $1 / 1e6 }  # ms
  function sort(a, n,   i, j, v) {
    for (i = 2; i <= n; ++i) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; --j) a[j + 1] = a[j]; a[j + 1] = v }
  }
  function percentile99(a, n) { sort(a, n); return a[int((n * 99 + 99) / 100)] }
  function abs(x) { return x < 0 ? -x : x }
  # row(what, value, unit, limit, ok): the value beside its limit, and their ratio.
  function row(what, value, unit, limit, ok) {
    printf "%-46s %9.2f %-2s %9.2f %-2s %6.2fx  %s\n", what, value, unit, limit, unit, value / limit, ok ? "ok" : "MISSED"
  }
  END {
    frame = 359200 / 25175  # ms: 800 x 449 dots of 25.175 MHz
    for (i = 2; i <= NR; ++i) { interval[i - 1] = t[i] - t[i - 1]; sum += interval[i - 1] }
    n = NR - 1; mean = sum / n
    # How far each frame is from the 70 Hz beat that the second one set (the
    # first is shown as soon as it is made, before the beat starts).
    for (i = 2; i <= NR; ++i) { k = int((t[i] - t[2]) / frame + 0.5); offset[i - 1] = abs(t[i] - t[2] - k * frame) }
    share = 100 * cpu / wall; first = t[1] - start / 1e6
    printf "\n%-46s %12s %12s %7s\n", "figure (whole process)", "value", "limit", "ratio"
    row("window 960x720: CPU time, share of one core", share, "%", 5, share < 5)
    row("window 1920x1080: CPU time, share of one core", fullscreen, "%", 10, fullscreen < 10)
    row("window paused: CPU time, share of one core", paused, "%", 0.5, paused < 0.5)
    row("window: 99th percentile of |frame - beat|", percentile99(offset, n), "ms", 2, offset[int((n * 99 + 99) / 100)] < 2)
    row("window: start to the first frame", first, "ms", 100, first < 100)
    row("window: peak memory", window / 1024, "MB", 60, window < 60 * 1024)
    row("window: peak memory of its process tree", tree / 1024, "MB", 25, tree < 25 * 1024)
    row("recorder headless: peak memory", recorder / 1024, "MB", 20, recorder < 20 * 1024)
    printf "(the window presented %d frames in %d s, only those that changed: one a retrace would be %d;\n", NR, seconds, seconds * 1000 / frame
    printf " a DOS emulator playing a palette rotation in a 640 x 400 window was measured at 15-17 %% of a core)\n"
  }' window.presents
