#!/bin/bash
# The 99th percentile, in ms, of how late the presented frames are for the
# 70 Hz beat: each frame's phase in the beat (its time modulo a VGA frame),
# measured from the phase of the most punctual ones (those just after the
# widest gap in the phases, as no frame is presented before it is due). The
# first frame is left out: it is shown as soon as it is made, before the
# beat starts. Input: the present log, a time in ns a line.
# Usage: beat.sh PRESENT_LOG
set -euo pipefail
awk -v frame="$(awk 'BEGIN { printf "%.9f", 359200 / 25175 }')" '  # ms: 800 x 449 dots of 25.175 MHz
  NR == 2 { first = $1 / 1e6 }
  NR >= 2 { t = $1 / 1e6 - first; print t - int(t / frame) * frame }
' "$1" | sort -g | awk -v frame="$(awk 'BEGIN { printf "%.9f", 359200 / 25175 }')" '
  { phase[NR] = $1 }
  END {
    if (NR == 0) { print "nan"; exit }
    start = phase[1]; gap = phase[1] + frame - phase[NR]
    for (i = 2; i <= NR; ++i) if (phase[i] - phase[i - 1] > gap) { gap = phase[i] - phase[i - 1]; start = phase[i] }
    for (i = 1; i <= NR; ++i) { late = phase[i] - start; if (late < 0) late += frame; print late }
  }
' | sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR * 99 + 99) / 100)] : "nan" }'
