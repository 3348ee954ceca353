#!/bin/bash
# The whole-process figures, each judged by its limit in limits.tsv: the
# window app playing the whole show under Xvfb beside a reference build of
# the app (a commit, 85ebe3d unless given, built in a clone of its own) and
# beside a DOS emulator (DOSBox, when installed, with nasm) rotating the
# palette of mode 13h, each on cores and a display of its own, ROUNDS times
# (3), with the medians of the rounds judged; the start, a pause and a seek
# alone; and the recorder headless.
# Prints the table, writes it to BUILD_DIR/bench/figures.tsv and exits 1
# when a figure misses its limit, naming it.
# Usage: figures.sh BUILD_DIR [COMMIT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
reference=${2:-85ebe3d}
rounds=${ROUNDS:-3}
jobs=${JOBS:-4}
repo=$(git -C "$here" rev-parse --show-toplevel)
export PRESENT_LOG=$build/bench/window/libpresent_log.so

# The reference, built once per commit in a clone of the repository.
commit=$(git -C "$repo" rev-parse --verify "$reference^{commit}")
refdir=$build/bench-reference/$commit
if [ ! -x "$refdir/build/bin/mudpinwheel" ]; then
  echo "Building the reference $reference in a clone of its own ..."
  rm -rf "$refdir"
  git clone -q --no-local "$repo" "$refdir"
  git -C "$refdir" checkout -q "$commit"
  cmake -S "$refdir" -B "$refdir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DMUD_BENCHMARKS=OFF >/dev/null
  cmake --build "$refdir/build" -j "$jobs" --target mudpinwheel >/dev/null
fi

work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
cd "$work"
"$build/bin/make-pictures" . >/dev/null

emulator=false
if command -v dosbox >/dev/null && command -v nasm >/dev/null; then
  emulator=true
  mkdir -p dos
  nasm -f bin -o dos/ROTATE.COM "$here/palette_rotation.asm"
  # Its usual look at 960 x 720: an S3 card, each pixel tripled, 4:3.
  printf '%s\n' '[sdl]' 'output=surface' '[dosbox]' 'machine=svga_s3' '[render]' 'frameskip=0' 'aspect=true' \
    'scaler=normal3x' '[mixer]' 'nosound=true' '[speaker]' 'pcspeaker=false' '[autoexec]' 'mount c .' 'c:' \
    'ROTATE.COM' >dos/bench.conf
fi

# Each player on a core of its own, its X server on another, of the cores
# the bench may use (all, or those taskset gives it).
allowed=()
IFS=, read -ra ranges <<<"$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)"
for range in "${ranges[@]}"; do
  for core in $(seq "${range%-*}" "${range#*-}"); do allowed+=("$core"); done
done
cores=${#allowed[@]}
slot=0
# play OUT MODE PROGRAM [ARG...]: in the background, on the next two cores.
play() {
  local out=$1 mode=$2
  shift 2
  "$here/play.sh" "$out" "${allowed[slot % cores]}" "${allowed[(slot + 1) % cores]}" "$mode" "$@" &
  slot=$((slot + 2))
}

app=$build/bin/mudpinwheel
for round in $(seq "$rounds"); do
  echo "Round $round of $rounds: the players side by side ..."
  slot=0
  r=$work/r$round
  play "$r.window" whole "$app" --seed 1
  play "$r.reference" whole "$refdir/build/bin/mudpinwheel" --seed 1
  play "$r.resized" size:1440x1080 "$app" --seed 1
  play "$r.fullscreen" whole "$app" --seed 1 --fullscreen
  play "$r.slow" whole "$app" --seed 1 --pc 386sx-16
  if $emulator; then
    (cd dos && HOME=$work/dos SDL_AUDIODRIVER=dummy PRESENT_LOG= play "$r.emulator" seconds:60 dosbox -conf bench.conf && wait) &
  fi
  wait
done
# Then alone, each in turn: the start to the first frame, and the window
# paused (its CPU time) until End seeks to the last frame.
for round in $(seq "$rounds"); do
  echo "Round $round of $rounds: starting, pausing and seeking alone ..."
  slot=0
  r=$work/r$round
  play "$r.start" first "$app" --seed 1
  wait
  play "$r.paused" seek:10 "$app" --seed 1 --paused --start 20
  wait
done

# The recorder: its CPU time (of three runs, the median) and peak memory.
TIMEFORMAT='%3U %3S'
for run in 1 2 3; do
  { time "$build/bin/mudpinwheel-record" --seed 1 >/dev/null; } 2>>recorder.cpu
done
/usr/bin/time -f %M -o recorder.kb "$build/bin/mudpinwheel-record" --seed 1 >/dev/null

# One line a round and a figure: key, value.
share() { awk '{ printf "%.4f", 100 * $1 / $2 }' "$1.cpu"; }
for round in $(seq "$rounds"); do
  r=$work/r$round
  window=$(share "$r.window")
  {
    echo "window_share $window"
    echo "window_vs_reference $(awk -v a="$window" -v b="$(share "$r.reference")" 'BEGIN { print a / b }')"
    $emulator && echo "window_vs_emulator $(awk -v a="$window" -v b="$(share "$r.emulator")" 'BEGIN { print a / b }')"
    echo "emulator_share $($emulator && share "$r.emulator" || echo nan)"
    echo "reference_share $(share "$r.reference")"
    for what in resized fullscreen slow; do
      echo "${what}_share $(share "$r.$what")"
    done
    echo "resized_vs_window $(awk -v a="$(share "$r.resized")" -v b="$window" 'BEGIN { print a / b }')"
    echo "fullscreen_vs_window $(awk -v a="$(share "$r.fullscreen")" -v b="$window" 'BEGIN { print a / b }')"
    echo "slow_pc_vs_window $(awk -v a="$(share "$r.slow")" -v b="$window" 'BEGIN { print a / b }')"
    echo "paused_share $(share "$r.paused")"
    echo "beat_p99 $("$here/beat.sh" "$r.window.presents")"
    echo "reference_beat_p99 $("$here/beat.sh" "$r.reference.presents")"
    echo "first_frame $(awk -v start="$(cat "$r.start.start")" 'NR == 1 { print ($1 - start) / 1e6 }' "$r.start.presents")"
    echo "seek_to_end $(awk -v key="$(tail -n 1 "$r.paused.keys")" '$1 > key { print ($1 - key) / 1e6; exit }' \
      "$r.paused.presents")"
    echo "tree_memory $(awk '{ print $1 / 1024 }' "$r.window.tree.kb")"
    echo "presented $(wc -l <"$r.window.presents")"
    echo "refresh $(cat "$r.window.presents.refresh" 2>/dev/null || echo none)"
  } >>rounds.txt
done
awk '{ print "recorder_cpu", ($1 + $2) * 1000 }' recorder.cpu >>rounds.txt
echo "recorder_memory $(awk '{ print $1 / 1024 }' recorder.kb)" >>rounds.txt

mkdir -p "$build/bench"
awk -F'\t' -v date="$(date -u +%Y-%m-%d)" -v cores="$cores" -v head="$(git -C "$repo" rev-parse --short HEAD)" \
  -v reference="$(git -C "$repo" rev-parse --short "$commit")" -v rounds="$rounds" \
  -f "$here/judge.awk" "$here/limits.tsv" rounds.txt | tee "$build/bench/figures.tsv.new" | column -t -s $'\t'
mv "$build/bench/figures.tsv.new" "$build/bench/figures.tsv"
if grep -q $'\tMISSED$' "$build/bench/figures.tsv"; then
  echo "Missed: $(awk -F'\t' '$NF == "MISSED" { printf "%s%s", sep, $1; sep = ", " }' "$build/bench/figures.tsv")" >&2
  exit 1
fi
echo "Every figure is within its limit."
