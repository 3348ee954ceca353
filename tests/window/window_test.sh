#!/bin/bash
# Whole-program tests of mudpinwheel, each on a private Xvfb server: the
# window and its picture, the viewer's keys, real-time pacing, CPU use, and
# every way the program ends. The recorder, which plays the same show on the
# virtual clock, is the reference for exit status, output, duration and
# frames. Only the pacing case plays in real time (5.5 s of it); the whole
# show plays at eight times its pace, and frames are reached by seeking.
#
# Usage: window_test.sh CASE, with WINDOW_PROGRAM, RECORDER, CLOSE_WINDOW and,
# for the cases that need pictures, MAKE_PICTURES (and HOLD_TERMINAL for
# blocked) in the environment.
# Cases: command-line no-display installed-pictures title close destroyed
# sigterm sighup interrupt quit-keys held-keys esc seek blocked mouse pacing
# full-show ctrl-break built-pictures kiosk hint clip crt.
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing).
. "$(dirname "$0")/../support/harness.sh"

readonly TITLE='mud  pinwheel.'
readonly TITLE_PATTERN='^mud  pinwheel\.$'
readonly FRAME_MS=14.268123  # one VGA frame, 359200 ticks of 25.175 MHz
readonly SLACK_MS=3000       # start-up and scheduling allowance on top of the show's own duration
readonly MATCH_RMSE=0.02     # a shown frame and the recorder's, both at window size
SPEED=1                      # the show's pace in the window, for the times it is judged by
START_MS=0                   # how far into the show the program starts (--start), for the frames it shows

show_pid=""
at_exit '[ -z "$show_pid" ] || kill -KILL "$show_pid" 2>/dev/null'

# Every failure ends the case, with what the program said.
fail() {
  echo "FAIL: $*"
  local f
  for f in out err; do
    [ -s "$work/show.$f" ] && { echo "--- the program's std$f:"; head -n 20 "$work/show.$f"; }
  done
  exit 1
}

# --- the X server and the program ---------------------------------------------

# The server may be slow to start beside the other tests: it is given half of
# the test's time (ctest's limit is 120 s).
start_display() {
  need Xvfb xdotool import convert compare identify
  start_xvfb "$work" 60 || fail "no X server"
}

# start_show DIR [OPTION...]: the program in DIR, in the background, at
# $SPEED, with SIGINT and SIGHUP as a terminal gives them (a script's
# background job ignores SIGINT).
start_show() {
  local dir=$1
  shift
  show_start=$(ms)
  (cd "$dir" && exec env --default-signal=INT,HUP "$WINDOW_PROGRAM" --speed "$SPEED" "$@") </dev/null \
    >"$work/show.out" 2>"$work/show.err" &
  show_pid=$!
}

# running: whether the program has not ended (an unreaped child is a zombie).
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$show_pid/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
still_running() { running || fail "the program ended early, after $(elapsed) ms"; }

# elapsed: milliseconds since the program was started.
elapsed() { echo $(($(ms) - show_start)); }

# wait_until MS: waits until MS milliseconds after the start.
wait_until() {
  local rest=$(($1 - $(elapsed)))
  [ "$rest" -gt 0 ] && sleep "$(calc "$rest / 1000")"
  running || fail "the program ended before $1 ms, after $(elapsed) ms"
}

# wait_exit LIMIT_MS: waits for the program's end; sets status and end_ms.
wait_exit() {
  (sleep "$(calc "$1 / 1000")" && kill -KILL "$show_pid") </dev/null >/dev/null 2>&1 &
  local watchdog=$!
  wait "$show_pid"
  status=$?
  end_ms=$(elapsed)
  kill "$watchdog" 2>/dev/null
  show_pid=""
  [ "$status" -eq 137 ] && [ "$end_ms" -ge "$1" ] && fail "the program did not end within $1 ms"
}

# cpu_ticks: user and system time of the program so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$show_pid/stat"; }

# --- the window ----------------------------------------------------------------

# wait_for_window: sets window to the id of the program's window, once mapped.
wait_for_window() {
  local deadline=$(($(ms) + 15000))
  window=""
  while [ -z "$window" ]; do
    running || fail "the program ended before its window appeared"
    [ "$(ms)" -lt "$deadline" ] || fail "no window titled '$TITLE' within 15 s"
    sleep 0.05
    window=$(xdotool search --onlyvisible --name "$TITLE_PATTERN" 2>/dev/null | head -n 1)
  done
  [ "$(xdotool getwindowname "$window")" = "$TITLE" ] || fail "the window is titled '$(xdotool getwindowname "$window")'"
  echo "window $window after $(elapsed) ms"
}

window_size() {
  xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }'
}

# resize_window WIDTH HEIGHT: and waits for two frames drawn at the new size.
resize_window() {
  still_running
  xdotool windowsize "$window" "$1" "$2"
  for _ in $(seq 50); do
    [ "$(window_size)" = "$1x$2" ] && break
    sleep 0.02
  done
  still_running
  [ "$(window_size)" = "$1x$2" ] || fail "the window did not take the size $1x$2"
  sleep 0.1
}

# capture FILE: the window's contents as a PNG; sets shot_from and shot_to,
# the elapsed milliseconds around the capture.
capture() {
  still_running
  shot_from=$(elapsed)
  import -window "$window" "png:$1" || fail "cannot capture the window"
  shot_to=$(elapsed)
}

# region FILE WxH+X+Y FORMAT: an ImageMagick measure of part of an image.
region() { convert "$1" -crop "$2" +repage -format "$3" info:; }

# poll_until LIMIT_MS COMMAND...: evaluates COMMAND until it succeeds, for
# at most LIMIT_MS while the program runs; returns whether it did.
poll_until() {
  local deadline=$(($(ms) + $1))
  shift
  until eval "$@"; do
    still_running
    [ "$(ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# same_region A B WxH+X+Y: whether that part of two pictures is the same to the eye.
same_region() {
  local rmse
  convert "$1" -crop "$3" +repage "png24:$work/region-a.png" && convert "$2" -crop "$3" +repage "png24:$work/region-b.png" ||
    return 1
  rmse=$(compare -metric RMSE "$work/region-a.png" "$work/region-b.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  [ "$(calc "${rmse:-1} < $MATCH_RMSE")" = 1 ]
}

# check_picture FILE X Y W H: the picture fills exactly that rectangle and
# everything around it is black.
check_picture() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 size
  size=$(identify -format '%wx%h' "$file")
  local fw=${size%x*} fh=${size#*x}
  local colours
  colours=$(region "$file" "${w}x${h}+${x}+${y}" '%k')
  [ "$colours" -gt 50 ] || fail "$file: only $colours colours in the picture at ${w}x${h}+${x}+${y}"
  # The picture's outermost rows and columns are lit...
  for edge in "4x${h}+${x}+${y}" "4x${h}+$((x + w - 4))+${y}" "${w}x4+${x}+${y}" "${w}x4+${x}+$((y + h - 4))"; do
    [ "$(region "$file" "$edge" '%[fx:mean > 0.05]')" = 1 ] || fail "$file: the picture's edge $edge is dark"
  done
  # ...and the bars beside them are black.
  local bars=()
  [ "$x" -gt 0 ] && bars+=("$((x - 1))x${fh}+0+0" "$((fw - x - w - 1))x${fh}+$((x + w + 1))+0")
  [ "$y" -gt 0 ] && bars+=("${fw}x$((y - 1))+0+0" "${fw}x$((fh - y - h - 1))+0+$((y + h + 1))")
  for bar in "${bars[@]}"; do
    [ "$(region "$file" "$bar" '%[fx:maxima]')" = 0 ] || fail "$file: the bar $bar is not black"
  done
}

# --- the reference: the recorder ------------------------------------------------

# reference DIR [OPTION...]: the recorder's run in DIR; sets ref_status and
# ref_end_ms (virtual time of the program's end) and keeps its output.
reference() {
  local dir=$1
  shift
  (cd "$dir" && exec "$RECORDER" --trace "$work/ref.trace" "$@") </dev/null >"$work/ref.out" 2>"$work/ref.err"
  ref_status=$?
  ref_end_ms=$(awk '$2 == "exit" { t = $1 } END { if (t != "") print int(t / 1000) }' "$work/ref.trace")
  [ -n "$ref_end_ms" ] || fail "the recorder's trace has no exit"
  echo "reference: status $ref_status, ends at $ref_end_ms ms"
}

# check_end: the window program ended as the recorder did, in real time.
check_end() {
  echo "ended with status $status after $end_ms ms"
  [ "$status" -eq "$ref_status" ] || fail "exit status $status, the recorder's is $ref_status"
  cmp -s "$work/show.out" "$work/ref.out" || fail "standard output differs from the recorder's: $(head -c 200 "$work/show.out")"
  ! grep -v -e 'screenshot: ' -e 'cannot read the picture' "$work/show.err" | grep -q '^mudpinwheel' ||
    fail "complaints on standard error"
  # Never ahead of the virtual clock (the last retrace comes up to a frame
  # before the end), and not much behind it.
  local show_ms=$((ref_end_ms / SPEED))
  [ "$end_ms" -ge $((show_ms - 15)) ] || fail "ended after $end_ms ms, before the show's $show_ms ms"
  [ "$end_ms" -le $((show_ms + SLACK_MS)) ] || fail "ended after $end_ms ms, the show takes $show_ms ms"
}

# scaling WIDTH HEIGHT SIZE: convert's operators that scale a recorder frame
# of WIDTHxHEIGHT as the window scales it: a 256-colour frame from its 320
# pixels, nearest-neighbour to the smallest whole multiple that covers SIZE,
# then area-averaged down to it.
scaling() {
  local pixels=$1 height=$2
  [ "$1" -eq 640 ] && pixels=320
  local w=${3%x*} h=${3#*x}
  local sx=$(((w + pixels - 1) / pixels)) sy=$(((h + height - 1) / height))
  echo "-sample ${pixels}x${height}! -sample $((pixels * sx))x$((height * sy))! -scale $3!"
}

# expected_frame FRAME SIZE OUT: a recorder frame scaled as the window scales it.
expected_frame() {
  local width height
  read -r width height < <(identify -format '%w %h' "$1")
  convert "$1" $(scaling "$width" "$height" "$2") "png24:$3"
}

# match_frame SHOT DIR [CROP...]: SHOT (taken by capture) shows one of the
# recorder's frames of the show in DIR, from about the time it was taken
# (START_MS into the show when the program was started); with CROPs
# (WxH+X+Y), each part is compared on its own. The best match for each must
# be close; it is reported with its retrace number. Each candidate frame is
# scaled and compared in one convert.
match_frame() {
  local shot=$1 dir=$2 size
  shift 2
  local crops=("$@")
  [ ${#crops[@]} -gt 0 ] || crops=("$(identify -format '%wx%h+0+0' "$shot")")
  size=$(identify -format '%wx%h' "$shot")
  local first last
  first=$(calc "int(($START_MS + $shot_from - 500) / $FRAME_MS)")  # the show starts within 500 ms of the program
  last=$(calc "int(($START_MS + $shot_to) / $FRAME_MS) + 2")
  [ "$first" -ge 1 ] || first=1
  rm -rf "$work/frames"
  (cd "$dir" && "$RECORDER" --frames "$work/frames" --first "$first" --last "$last") >/dev/null 2>&1
  local i measures=()
  for i in "${!crops[@]}"; do
    convert "$shot" -crop "${crops[i]}" +repage "png24:$work/actual-$i.png"
    measures+=('(' +clone -crop "${crops[i]}" +repage "$work/actual-$i.png" -metric RMSE -compare
      -format '%[distortion]\n' -write info: +delete ')')
  done
  local best=() matched=() k rmse
  for ((k = first; k <= last; ++k)); do
    local frame width height
    frame=$(printf '%s/frames/%06d.png' "$work" "$k")
    [ -f "$frame" ] || continue
    read -r width height < <(identify -format '%w %h' "$frame")
    i=0
    while read -r rmse; do
      if [ "$(calc "$rmse < ${best[i]:-1}")" = 1 ]; then
        best[i]=$rmse
        matched[i]=$k
      fi
      i=$((i + 1))
    done < <(convert "$frame" $(scaling "$width" "$height" "$size") "${measures[@]}" null:)
  done
  for i in "${!crops[@]}"; do
    [ "$(calc "${best[i]:-1} < $MATCH_RMSE")" = 1 ] ||
      fail "$shot (${crops[i]}) matches none of the recorder's frames $first..$last (best RMSE ${best[i]:-1})"
    echo "$shot (${crops[i]}) shows retrace ${matched[i]} (RMSE ${best[i]}), captured at $shot_from..$shot_to ms"
  done
}

# shoot: F12, and the retrace it was taken at, from the path on standard
# error; sets shot_retrace and shot_file.
shoot() {
  still_running
  local before
  before=$(grep -c 'screenshot: ' "$work/show.err")
  xdotool key --window "$window" F12
  for _ in $(seq 100); do
    [ "$(grep -c 'screenshot: ' "$work/show.err")" -gt "$before" ] && break
    sleep 0.02
  done
  shot_file=$(grep 'screenshot: ' "$work/show.err" | tail -n 1 | sed 's/^mudpinwheel: screenshot: //')
  [ -f "$shot_file" ] || fail "F12 wrote no screenshot: $(tail -n 2 "$work/show.err")"
  shot_retrace=$(basename "$shot_file" .png | sed 's/^mudpinwheel-0*//; s/-.*//')
}

# check_paused_frame DIR [SEED]: the paused window shows the recorder's frame
# at the retrace F12 names, and the screenshot is exactly the recorder's
# frame at 1600x1200. The seek bar, shown while paused, is left out.
check_paused_frame() {
  local dir=$1 seed=${2:-1} size
  shoot
  rm -rf "$work/ref-frames"
  (cd "$dir" && "$RECORDER" --seed "$seed" --frames "$work/ref-frames" --size 1600x1200 --first "$shot_retrace" \
    --last "$shot_retrace") >/dev/null 2>&1
  local ref
  ref=$(printf '%s/ref-frames/%06d.png' "$work" "$shot_retrace")
  [ -f "$ref" ] || fail "the recorder wrote no frame $shot_retrace"
  [ "$(compare -metric AE "$shot_file" "$ref" null: 2>&1)" = 0 ] || fail "the screenshot of retrace $shot_retrace differs from the recorder's frame"
  capture "$work/paused.png"
  size=$(identify -format '%wx%h' "$work/paused.png")
  rm -rf "$work/native"
  (cd "$dir" && "$RECORDER" --seed "$seed" --frames "$work/native" --first "$shot_retrace" --last "$shot_retrace") >/dev/null 2>&1
  expected_frame "$(printf '%s/native/%06d.png' "$work" "$shot_retrace")" "$size" "$work/expected.png"
  local w=${size%x*} h=${size#*x}
  local crop="${w}x$((h * 9 / 10))+0+0" rmse
  convert "$work/expected.png" -crop "$crop" +repage "png24:$work/expected-top.png"
  convert "$work/paused.png" -crop "$crop" +repage "png24:$work/paused-top.png"
  rmse=$(compare -metric RMSE "$work/expected-top.png" "$work/paused-top.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  [ "$(calc "$rmse < $MATCH_RMSE")" = 1 ] || fail "the window does not show retrace $shot_retrace (RMSE $rmse)"
  echo "paused at retrace $shot_retrace: screenshot exact, window RMSE $rmse"
}

make_pictures() {
  [ -n "${MAKE_PICTURES:-}" ] || skip "no picture maker"
  mkdir -p "$1" || fail "cannot create $1"
  "$MAKE_PICTURES" "$1" >/dev/null || fail "cannot make the pictures"
}

report_cpu() {  # report_cpu TICKS_FROM MS_FROM TICKS_TO MS_TO: sets cpu, the fraction of one core
  cpu=$(calc "($3 - $1) / $(getconf CLK_TCK) / (($4 - $2) / 1000)")
  echo "CPU: $cpu of one core from $2 to $4 ms"
}

# --- the cases -------------------------------------------------------------------

# headless [VARIABLE=VALUE...] -- [OPTION...]: the program in $work/empty
# without a display but what the variables name; sets status.
headless() {
  local settings=()
  while [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  shift
  mkdir -p "$work/empty"
  (cd "$work/empty" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" "$WINDOW_PROGRAM" "$@") \
    </dev/null >"$work/show.out" 2>"$work/show.err" &
  show_pid=$!
  show_start=$(ms)
  wait_exit 20000
}

# Without a display: status 1 and one line that names what was tried and
# what to do instead.
case_no_display() {
  local setting tried
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime  # where a Wayland display would be
  while IFS='|' read -r setting tried; do
    headless $setting --
    [ "$status" -eq 1 ] || fail "exit status $status without a display ($tried), not 1"
    [ ! -s "$work/show.out" ] || fail "standard output without a display"
    [ "$(wc -l <"$work/show.err")" -eq 1 ] || fail "not one line on standard error: $(cat "$work/show.err")"
    grep -q "^mudpinwheel: no display available ($tried; SDL: .\+); SDL_VIDEODRIVER=dummy plays the show without a window, mudpinwheel-record records it$" \
      "$work/show.err" || fail "unclear message: $(cat "$work/show.err")"
    cat "$work/show.err"
  done <<'CASES'
|neither DISPLAY nor WAYLAND_DISPLAY is set
DISPLAY=:97|tried DISPLAY=:97
WAYLAND_DISPLAY=nowhere-97|tried WAYLAND_DISPLAY=nowhere-97
CASES
}

# The options, without a display: -h and -V are the long ones, --opt=value
# is an option, a bad or repeated value exits 64, and what is no option is
# ignored with one line.
case_command_line() {
  headless -- --help
  [ "$status" -eq 0 ] || fail "--help: status $status"
  cp "$work/show.out" "$work/help"
  grep -q -- '--loop' "$work/help" || fail "--help does not list --loop"
  headless -- -h
  [ "$status" -eq 0 ] && cmp -s "$work/show.out" "$work/help" || fail "-h is not --help: status $status"
  local version
  version=$("$RECORDER" --version | head -n 1 | cut -d' ' -f2)
  for option in --version -V; do
    headless -- "$option"
    [ "$status" -eq 0 ] || fail "$option: status $status"
    [ "$(cat "$work/show.out")" = "$(printf 'mudpinwheel %s\nLicense: MIT (Expat)' "$version")" ] ||
      fail "$option printed '$(cat "$work/show.out")'"
  done
  # Every option with its value, and one argument that is none: only the display is missing.
  headless -- --seed=5 --speed=2 --start=1.5 --loop --paused --fullscreen --pictures=. stray
  [ "$status" -eq 1 ] || fail "good options: status $status"
  [ "$(head -n 1 "$work/show.err")" = "mudpinwheel: ignoring 'stray', which is no option (see --help)" ] &&
    [ "$(wc -l <"$work/show.err")" -eq 2 ] || fail "good options: $(cat "$work/show.err")"
  local bad message
  while IFS='|' read -r bad message; do
    headless -- --pictures "$work/empty" $bad  # no set of pictures to fall back on
    [ "$status" -eq 64 ] || fail "$bad: status $status, not 64"
    [ "$(cat "$work/show.err")" = "mudpinwheel: $message" ] || fail "$bad: '$(cat "$work/show.err")', not '$message'"
  done <<'CASES'
--seed=x|option --seed needs a number from 0 to 4294967295, not 'x'
--speed 2 --speed 4|option --speed is given twice
--loop=yes|option --loop takes no value
--start|option --start needs a value: seconds or m:ss, such as 30, 12.5 or 1:30
--spede 2|unknown option '--spede' (see --help)
--paused --paused|option --paused is given twice
--start 1:30|option --start 1:30 is past the show's end at 6.21 s (0:06.2), where it stops with status 2
--start 86400|option --start 86400 is past the show's end at 6.21 s (0:06.2), where it stops with status 2
CASES
  # Without pictures the show stops at 6.21 s: a start before that plays.
  headless -- --start 0:06.2
  [ "$status" -eq 1 ] || fail "--start 0:06.2: status $status, not 1 (no display)"
  # The pictures' folder is named as it was typed, on one line.
  mkdir -p "$work/empty/my
pictures"
  local folder said
  for folder in /proc/self "my
pictures"; do
    headless SDL_VIDEODRIVER=dummy -- --speed 8 --pictures "$folder"
    said=$(printf '%q' "$folder")
    [ "$status" -eq 2 ] && [ "$(wc -l <"$work/show.err")" -eq 1 ] &&
      grep -qF "mudpinwheel: cannot read the picture datas1.dat in $said (make a set" "$work/show.err" ||
      fail "--pictures $said: status $status, $(cat "$work/show.err")"
  done
}

# The program installed, started in a folder that holds none of the
# pictures, plays the installed set beside it and says so; a folder with
# any of them is the show's. With SDL's dummy driver, at eight times the
# show's pace: from 75 s into it, its end comes 0.7 s later; from its start,
# the second picture is missing after 3.1 s.
case_installed_pictures() {
  [ -n "${PICTURES_RELATIVE_DIR:-}" ] || skip "no installed layout given"
  mkdir -p "$work/installed/bin"
  cp "$WINDOW_PROGRAM" "$work/installed/bin/"
  WINDOW_PROGRAM=$work/installed/bin/$(basename "$WINDOW_PROGRAM")
  mkdir -p "$work/installed/bin/$PICTURES_RELATIVE_DIR"
  local installed
  installed=$(cd "$work/installed/bin/$PICTURES_RELATIVE_DIR" && pwd -P)
  make_pictures "$installed"
  headless SDL_VIDEODRIVER=dummy -- --start 75 --speed 8
  [ "$status" -eq 0 ] || fail "the installed set did not play: status $status, $(cat "$work/show.err")"
  [ "$(cat "$work/show.err")" = "mudpinwheel: no pictures in $work/empty: playing the installed set in $installed" ] ||
    fail "not one line on the installed set: $(cat "$work/show.err")"
  cp "$installed/datas1.dat" "$work/empty/"
  headless SDL_VIDEODRIVER=dummy -- --speed 8
  [ "$status" -eq 2 ] || fail "a folder with one picture: status $status, not the show's 2"
  ! grep -q 'installed set' "$work/show.err" || fail "the installed set played beside a picture"
}

# No pictures: the title scene, then the run-time error for the missing file.
case_title() {
  mkdir "$work/empty" "$work/ref-empty"
  reference "$work/ref-empty"
  start_display
  start_show "$work/empty" --pictures "$work/empty"
  wait_for_window
  [ "$(window_size)" = 960x720 ] || fail "the window opens at $(window_size), not 960x720"
  xdotool windowmove "$window" 0 0
  sleep 0.1
  capture "$work/960x720.png"
  local title_from=$shot_from title_to=$shot_to
  check_picture "$work/960x720.png" 0 0 960 720
  resize_window 1200 720
  capture "$work/1200x720.png"
  check_picture "$work/1200x720.png" 120 0 960 720
  resize_window 960 900
  capture "$work/960x900.png"
  check_picture "$work/960x900.png" 0 90 960 720
  resize_window 1280 1024  # 1280x960: the sharp stage doubles the frame first
  capture "$work/1280x1024.png"
  check_picture "$work/1280x1024.png" 0 32 1280 960
  wait_exit 30000
  check_end
  grep -q "^mudpinwheel: cannot read the picture datas1.dat in $work/empty (make a set with .[^ ]*make-pictures DIR., or play one with --pictures DIR" \
    "$work/show.err" || fail "no hint on the missing picture: $(cat "$work/show.err")"
  # The plasma differs from run to run; the title's letters and their cells
  # do not: "ZORVANT" and "CALLED:", turning with the palette.
  shot_from=$title_from shot_to=$title_to
  match_frame "$work/960x720.png" "$work/ref-empty" 162x22+387+147 162x22+267+290
}

# expect_immediate_end HOW COMMAND [STATUS]: the program, 0.5 s into the
# show, is ended by COMMAND (evaluated then, with $window and $show_pid set):
# at once, within 1 s, with STATUS (255) and no output.
expect_immediate_end() {
  local how=$1 command=$2 want=${3:-255}
  mkdir "$work/empty"
  start_display
  start_show "$work/empty"
  wait_for_window
  sleep 0.5
  local asked
  asked=$(elapsed)
  eval "$command" || fail "cannot end the program by $how"
  wait_exit 10000
  echo "ended with status $status $((end_ms - asked)) ms after $how"
  [ "$status" -eq "$want" ] || fail "exit status $status after $how, not $want"
  [ ! -s "$work/show.out" ] || fail "output after $how"
  [ $((end_ms - asked)) -lt 1000 ] || fail "took $((end_ms - asked)) ms to end"
}

# Closing the window, SIGTERM or a hang-up ends the program at once; Ctrl-C
# in the terminal too, with 130, as it stops the recorder.
case_close() { expect_immediate_end "closing the window" '"$CLOSE_WINDOW" "$window"'; }
case_sigterm() { expect_immediate_end SIGTERM 'kill -TERM "$show_pid"'; }
case_sighup() { expect_immediate_end SIGHUP 'kill -HUP "$show_pid"'; }
case_interrupt() { expect_immediate_end SIGINT 'kill -INT "$show_pid"' 130; }

# A window destroyed by another program is a close: 255, and no X error,
# whether the window's surface or SDL's renderer draws.
case_destroyed() {
  local renderer
  mkdir "$work/empty"
  start_display
  for renderer in surface software; do
    local driver=(-u SDL_RENDER_DRIVER)
    [ "$renderer" = surface ] || driver=("SDL_RENDER_DRIVER=$renderer")
    (cd "$work/empty" && exec env "${driver[@]}" "$WINDOW_PROGRAM") </dev/null >"$work/show.out" 2>"$work/show.err" &
    show_pid=$!
    show_start=$(ms)
    wait_for_window
    sleep 0.5
    xdotool windowclose "$window" 2>/dev/null
    wait_exit 5000
    echo "$renderer: status $status"
    [ "$status" -eq 255 ] || fail "exit status $status after the window was destroyed ($renderer), not 255"
    ! grep -q -e 'X Error' -e 'BadWindow' "$work/show.err" || fail "an X error: $(cat "$work/show.err")"
  done
}

# Esc and Q quit at once with 255, as closing the window does.
case_quit_keys() {
  local key
  mkdir "$work/empty"
  start_display
  for key in Escape q; do
    start_show "$work/empty"
    wait_for_window
    sleep 0.3
    local asked
    asked=$(elapsed)
    xdotool key --window "$window" "$key" 2>/dev/null
    wait_exit 5000
    echo "$key: status $status $((end_ms - asked)) ms after the key"
    [ "$status" -eq 255 ] || fail "exit status $status after $key, not 255"
    [ $((end_ms - asked)) -lt 100 ] || fail "took $((end_ms - asked)) ms to quit on $key"
  done
}

# A key held down since before the window opened is a press: Q quits at
# once, and F12 takes one screenshot however long it is held. (The X server
# lets go of xdotool's keys when it ends, so it sleeps while they are held.)
case_held_keys() {
  mkdir "$work/empty"
  start_display
  xdotool keydown q sleep 4 keyup q &
  local holder=$!
  sleep 0.3
  start_show "$work/empty"
  wait_exit 5000
  echo "q held: status $status after $end_ms ms"
  [ "$status" -eq 255 ] || fail "exit status $status with q held, not 255"
  [ "$end_ms" -lt 2000 ] || fail "took $end_ms ms to quit with q held"
  wait "$holder"
  xdotool keydown F12 sleep 2 keyup F12 &
  holder=$!
  sleep 0.3
  start_show "$work/empty"
  wait_for_window
  wait "$holder"
  sleep 0.3
  kill -TERM "$show_pid"
  wait_exit 5000
  [ "$(grep -c 'screenshot: ' "$work/show.err")" -eq 1 ] || fail "not one screenshot with F12 held: $(cat "$work/show.err")"
  [ "$(ls "$work/empty" | grep -c '^mudpinwheel-.*\.png$')" -eq 1 ] || fail "not one screenshot file: $(ls "$work/empty")"
}

# Esc closes the help first and leaves fullscreen next; it quits only when
# neither is open.
case_esc() {
  mkdir "$work/empty"
  start_display
  start_show "$work/empty" --paused
  wait_for_window
  local key
  for key in F1 Escape F Escape; do
    xdotool key --window "$window" "$key" 2>/dev/null
    sleep 0.3
    still_running
  done
  xdotool key --window "$window" Escape 2>/dev/null
  wait_exit 5000
  [ "$status" -eq 255 ] || fail "exit status $status after the last Esc, not 255"
}

# The mouse: a drag along the seek bar scrubs to where it is let go, a
# click on the picture plays and another pauses, a double-click toggles
# fullscreen and leaves the show paused.
case_mouse() {
  make_pictures "$work/show"
  reference "$work/show" --seed 1
  start_display
  start_show "$work/show" --seed 1 --paused --start 30
  wait_for_window
  xdotool windowmove "$window" 0 0
  sleep 0.5
  # The seek bar of a 960 x 720 picture: 8 pixels high, 16 from the edges.
  local y=700 from=$((16 + 927 / 4)) to=$((16 + 927 * 3 / 4)) x
  xdotool mousemove --window "$window" "$from" "$y" mousedown 1
  for x in $(seq "$from" 40 "$to") "$to"; do xdotool mousemove --window "$window" "$x" "$y"; done
  xdotool mouseup 1
  sleep 0.3
  shoot
  local last expected
  last=$(calc "int($ref_end_ms / $FRAME_MS)")
  expected=$((last * 3 / 4))
  [ "$(calc "($shot_retrace - $expected)^2 < ($last / 100)^2")" = 1 ] ||
    fail "the drag ended at retrace $shot_retrace, not about $expected of $last"
  local dragged=$shot_retrace
  xdotool mousemove --window "$window" 480 300 click 1
  sleep 0.6
  xdotool click 1
  sleep 0.3
  shoot
  [ "$shot_retrace" -gt $((dragged + 20)) ] || fail "a click did not play on from $dragged: at $shot_retrace"
  local paused=$shot_retrace
  sleep 0.3
  shoot
  [ "$shot_retrace" -eq "$paused" ] || fail "a second click did not pause: $paused, then $shot_retrace"
  xdotool click --repeat 2 --delay 80 1  # its first click plays, its second pauses again
  sleep 0.5
  shoot
  paused=$shot_retrace
  sleep 0.3
  shoot
  [ "$shot_retrace" -eq "$paused" ] || fail "a double-click left the show playing: $paused, then $shot_retrace"
  # Fullscreen (which a server without a window manager does not show): the
  # first Esc leaves it, the second quits.
  xdotool key --window "$window" Escape
  sleep 0.3
  still_running
  xdotool key --window "$window" Escape
  wait_exit 5000
  [ "$status" -eq 255 ] || fail "exit status $status after Esc, not 255"
}

# Paused at 30 s, then seeks back and to the next scene: each time the window
# and F12's screenshot show exactly the recorder's frame.
# A window larger than SDL can hold a surface of (no window manager keeps it
# smaller): brought back to 8192 x 8192, and the picture laid out right once
# it is resized again.
case_huge() {
  make_pictures "$work/show"
  start_display
  start_show "$work/show" --seed 1 --paused --start 30
  wait_for_window
  xdotool windowmove "$window" 0 0
  xdotool windowsize "$window" 32767 32767
  for _ in $(seq 100); do
    [ "$(window_size)" = 8192x8192 ] && break
    sleep 0.05
  done
  still_running
  [ "$(window_size)" = 8192x8192 ] || fail "a window of 32767x32767 is $(window_size), not 8192x8192"
  resize_window 1200 720
  # The frame drawn at 8192 x 8192 on the CPU may still be on its way, and
  # the new size's surface starts black: the picture at the new size follows.
  for _ in $(seq 100); do
    capture "$work/after-32767.png"
    [ "$(region "$work/after-32767.png" 119x720+0+0 '%[fx:maxima]')" = 0 ] &&
      [ "$(region "$work/after-32767.png" 960x720+120+0 '%k')" -gt 50 ] && break
    sleep 0.1
  done
  check_picture "$work/after-32767.png" 120 0 960 720
}

case_seek() {
  make_pictures "$work/show"
  start_display
  start_show "$work/show" --seed 1 --paused --start 30
  wait_for_window
  xdotool windowmove "$window" 0 0
  sleep 0.5
  check_paused_frame "$work/show"
  [ "$shot_retrace" -eq 2103 ] || fail "--start 30 shows retrace $shot_retrace, not 2103"
  local at=$shot_retrace
  xdotool key --window "$window" Left
  sleep 0.3
  check_paused_frame "$work/show"
  [ "$shot_retrace" -eq $((at - 350)) ] || fail "5 s back shows retrace $shot_retrace, not $((at - 350))"
  xdotool key --window "$window" Next
  sleep 0.3
  check_paused_frame "$work/show"
  [ "$shot_retrace" -gt "$at" ] || fail "the next scene starts at retrace $shot_retrace, not after $at"
  xdotool key --window "$window" period
  sleep 0.3
  local scene=$shot_retrace
  check_paused_frame "$work/show"
  [ "$shot_retrace" -eq $((scene + 1)) ] || fail "a frame step went from $scene to $shot_retrace"
  xdotool key --window "$window" q
  wait_exit 5000
}

# The first picture a terminal nobody types into: the show plays up to its
# read and shows the frame it reached, whose screenshot is the recorder's;
# Home plays it again from the start, and Q quits.
case_blocked() {
  [ -n "${HOLD_TERMINAL:-}" ] || skip "no terminal holder"
  SPEED=8
  make_pictures "$work/show"
  mkdir "$work/blocked"
  cp "$work/show"/datas?.dat "$work/blocked/"
  "$HOLD_TERMINAL" >"$work/tty" &
  local holder=$!
  for _ in $(seq 100); do [ -s "$work/tty" ] && break; sleep 0.05; done
  ln -sf "$(cat "$work/tty")" "$work/blocked/datas1.dat"
  start_display
  start_show "$work/blocked" --seed 1
  wait_for_window
  xdotool windowmove "$window" 0 0
  wait_until 3000  # the read comes 6 s into the show, under a second here
  check_paused_frame "$work/show"
  local blocked=$shot_retrace
  [ "$blocked" -gt 400 ] || fail "the show stopped at retrace $blocked, before the read"
  xdotool key --window "$window" Home
  sleep 0.3
  shoot
  [ "$shot_retrace" -lt "$blocked" ] || fail "Home went to retrace $shot_retrace, not back from $blocked"
  xdotool key --window "$window" q
  wait_exit 5000
  kill "$holder"
  [ "$status" -eq 255 ] || fail "exit status $status after Q, not 255"
}

# Real time for 5.5 s, from 4 s into the show (the start's hint gone by
# then): the show keeps the VGA's pace, the window a small fraction of one
# core, and a plain Pause is not a break.
case_pacing() {
  START_MS=4000
  make_pictures "$work/show"
  start_display
  start_show "$work/show" --start 4
  wait_for_window
  xdotool windowmove "$window" 0 0
  wait_until 1000
  xdotool key --window "$window" Pause
  wait_until 2000
  local c1 t1
  c1=$(cpu_ticks) t1=$(elapsed)
  wait_until 5500  # the stretch scene, 9.5 s into the show, which has no random cloud
  report_cpu "$c1" "$t1" "$(cpu_ticks)" "$(elapsed)"
  [ "$(calc "$cpu < 0.4")" = 1 ] || fail "uses $cpu of a core"
  capture "$work/stretch.png"
  match_frame "$work/stretch.png" "$work/show"
  kill -TERM "$show_pid"
  wait_exit 5000
  [ ! -s "$work/show.out" ] || fail "output after a plain Pause"
}

# The whole show at eight times its pace: paused in the end screen, its frame
# is the recorder's; played on, it ends as the recorder's does.
case_full_show() {
  SPEED=8
  make_pictures "$work/show"
  reference "$work/show" --seed 1
  start_display
  start_show "$work/show" --seed 1
  wait_for_window
  xdotool windowmove "$window" 0 0
  wait_until 9000  # the end screen, 72 s into the show
  local paused
  paused=$(elapsed)
  xdotool key --window "$window" space
  sleep 0.3
  check_paused_frame "$work/show"
  xdotool key --window "$window" space
  paused=$(($(elapsed) - paused))
  wait_exit $((ref_end_ms + 30000))
  end_ms=$((end_ms - paused))  # the time it was paused does not count
  check_end
}

# start_break_case: the recorder's show with a break request at 2 s as the
# reference, then the window program on the same pictures at eight times its
# pace, 2 s into it: a break before the end screen ends the show at the same
# line whenever it came.
start_break_case() {
  SPEED=8
  make_pictures "$work/show"
  reference "$work/show" --break-at 2000
  [ "$ref_status" -ne 0 ] || fail "the recorder does not react to the break"
  start_display
  start_show "$work/show"
  wait_for_window
  xdotool windowmove "$window" 0 0
  wait_until 2000
}

# Ctrl+Break in the window: the show breaks at its next line of output, as
# the recorder does with a break request.
case_ctrl_break() {
  start_break_case
  xdotool key --window "$window" ctrl+Pause
  wait_exit $((ref_end_ms + 30000))
  check_end
}

# The program in a build tree (its folder beside a CMakeCache.txt), started
# in a folder without pictures, plays the set `make run` plays, else the one
# the build made, and says so; outside a build tree there is none, and the
# hint names the make-pictures beside the program by its path, as it is not
# on the PATH.
case_built_pictures() {
  local tree=$work/tree
  mkdir -p "$tree/bin"
  cp "$WINDOW_PROGRAM" "$MAKE_PICTURES" "$tree/bin/"
  WINDOW_PROGRAM=$tree/bin/$(basename "$WINDOW_PROGRAM")
  touch "$tree/CMakeCache.txt"
  make_pictures "$tree/data/pictures"
  local set expected
  for set in data/pictures show; do
    [ "$set" = show ] && make_pictures "$tree/show"
    expected=$(cd "$tree/$set" && pwd -P)
    headless SDL_VIDEODRIVER=dummy -- --start 75 --speed 8
    [ "$status" -eq 0 ] || fail "the built set did not play: status $status, $(cat "$work/show.err")"
    [ "$(cat "$work/show.err")" = "mudpinwheel: no pictures in $work/empty: playing the built set in $expected" ] ||
      fail "not one line on the built set in $set: $(cat "$work/show.err")"
  done
  rm "$tree/CMakeCache.txt"
  headless SDL_VIDEODRIVER=dummy -- --speed 8
  [ "$status" -eq 2 ] || fail "outside a build tree: status $status, not the show's 2"
  expected="mudpinwheel: cannot read the picture datas1.dat in $work/empty (make a set with \`$(cd "$tree/bin" && pwd -P)/make-pictures DIR\`, or play one with --pictures DIR)"
  [ "$(cat "$work/show.err")" = "$expected" ] || fail "the hint: $(cat "$work/show.err"), not $expected"
}

# A server without a window manager, as a kiosk has: fullscreen fills the
# screen with the picture, 4:3 between black bars, and leaving it gives the
# window its size back; so does entering it again.
case_kiosk() {
  make_pictures "$work/show"
  start_display
  start_show "$work/show" --seed 1 --paused --start 30 --fullscreen --quiet
  wait_for_window
  local round
  for round in 1 2; do
    poll_until 5000 '[ "$(window_size)" = 1280x1024 ]' || fail "fullscreen: the window is $(window_size), not the screen's 1280x1024"
    poll_until 5000 'capture "$work/full.png"; [ "$(region "$work/full.png" 4x960+0+32 "%[fx:mean > 0.05]")" = 1 ]' ||
      fail "fullscreen: the picture's left edge is dark"
    check_picture "$work/full.png" 0 32 1280 960
    xdotool key --window "$window" Escape
    poll_until 5000 '[ "$(window_size)" = 960x720 ]' || fail "after Esc the window is $(window_size), not 960x720"
    poll_until 5000 'capture "$work/window.png"; [ "$(region "$work/window.png" 4x720+0+0 "%[fx:mean > 0.05]")" = 1 ]' ||
      fail "after Esc: the picture's left edge is dark"
    check_picture "$work/window.png" 0 0 960 720
    xdotool key --window "$window" f
  done
  xdotool key --window "$window" q
  wait_exit 5000
}

# The hint at the start, on the row of the seek bar's time, centred: there at
# first, gone after a key; never there with --quiet.
case_hint() {
  make_pictures "$work/show"
  (cd "$work/show" && "$RECORDER" --seed 1 --frames "$work/ref" --first 2103 --last 2103) >/dev/null 2>&1
  expected_frame "$work/ref/002103.png" 960x720 "$work/expected.png"
  local hint=140x20+410+668 top=960x640+0+0 quiet
  start_display
  for quiet in "" --quiet; do
    start_show "$work/show" --seed 1 --paused --start 30 $quiet
    wait_for_window
    poll_until 10000 'capture "$work/shot.png"; same_region "$work/shot.png" "$work/expected.png" $top' ||
      fail "the window does not show retrace 2103"
    if [ -n "$quiet" ]; then
      same_region "$work/shot.png" "$work/expected.png" $hint || fail "a hint with --quiet"
    else
      ! same_region "$work/shot.png" "$work/expected.png" $hint || fail "no hint at the start"
      xdotool key --window "$window" h h
      poll_until 5000 'capture "$work/shot.png"; same_region "$work/shot.png" "$work/expected.png" $hint' ||
        fail "the hint stays after a key"
    fi
    xdotool key --window "$window" q
    wait_exit 5000
  done
}

# --crt on the CPU (the window's surface) and through SDL's renderer: the
# window shows the recorder's --crt frame at its size, scan lines and grille
# as the recorder lays them, and not the plain frame.
case_crt() {
  make_pictures "$work/show"
  local look
  for look in crt plain; do
    local flag=()
    [ "$look" = crt ] && flag=(--crt)
    (cd "$work/show" && "$RECORDER" --seed 1 "${flag[@]}" --size 960x720 --frames "$work/$look" --first 2103 --last 2103) \
      >/dev/null 2>&1
    [ -f "$work/$look/002103.png" ] || fail "the recorder wrote no $look frame"
  done
  local top=960x640+0+0 renderer
  start_display
  for renderer in surface software; do
    local driver=(-u SDL_RENDER_DRIVER)
    [ "$renderer" = surface ] || driver=("SDL_RENDER_DRIVER=$renderer")
    (cd "$work/show" && exec env "${driver[@]}" "$WINDOW_PROGRAM" --seed 1 --paused --start 30 --quiet --crt) \
      </dev/null >"$work/show.out" 2>"$work/show.err" &
    show_pid=$!
    show_start=$(ms)
    wait_for_window
    poll_until 10000 'capture "$work/shot.png"; same_region "$work/shot.png" "$work/crt/002103.png" $top' ||
      fail "$renderer: the window does not show the recorder's --crt frame"
    ! same_region "$work/shot.png" "$work/plain/002103.png" $top || fail "$renderer: the window shows the plain frame"
    echo "$renderer: the CRT look as the recorder's"
    xdotool key --window "$window" q
    wait_exit 5000
  done
}

# I, 5 s on, O, then C: the clip of those frames is written beside where the
# program started, as the recorder writes it, while the window plays on.
case_clip() {
  need ffprobe
  make_pictures "$work/show"
  start_display
  start_show "$work/show" --seed 1 --paused --start 20 --quiet
  wait_for_window
  xdotool key --window "$window" i
  poll_until 5000 'grep -q "clip in at 0:20.0 (retrace 1402)" "$work/show.err"' || fail "no in mark: $(cat "$work/show.err")"
  xdotool key --window "$window" Right
  shoot
  [ "$shot_retrace" -eq 1752 ] || fail "5 s on is retrace $shot_retrace, not 1752"
  xdotool key --window "$window" o
  poll_until 5000 'grep -q "clip out at 0:24.9 (retrace 1752)" "$work/show.err"' || fail "no out mark: $(cat "$work/show.err")"
  xdotool key --window "$window" c space
  poll_until 100000 'grep -q "is written\|failed" "$work/show.err"' || fail "no clip within 100 s: $(cat "$work/show.err")"
  local clip
  clip=$(sed -n 's/^mudpinwheel: writing the clip \(.*\) (0:20.0 to 0:24.9)$/\1/p' "$work/show.err")
  [ "$clip" = "$work/show/mudpinwheel-clip-001402-001752.mp4" ] || fail "the clip is not named as it should: $(cat "$work/show.err")"
  grep -q "^mudpinwheel: the clip $clip is written$" "$work/show.err" || fail "the clip failed: $(cat "$work/show.err")"
  local frames
  frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$clip")
  [ "$frames" = 351 ] || fail "the clip has $frames frames, not the 351 from 1402 to 1752"
  shoot
  [ "$shot_retrace" -gt 1752 ] || fail "the show did not play on while the clip was written"
  xdotool key --window "$window" q
  wait_exit 5000
}

for v in WINDOW_PROGRAM RECORDER CLOSE_WINDOW; do
  [ -n "${!v:-}" ] || { echo "usage: $v must name the program" >&2; exit 2; }
done
case "${1:-}" in
  command-line) case_command_line ;;
  no-display) case_no_display ;;
  installed-pictures) case_installed_pictures ;;
  title) case_title ;;
  close) case_close ;;
  destroyed) case_destroyed ;;
  sigterm) case_sigterm ;;
  sighup) case_sighup ;;
  quit-keys) case_quit_keys ;;
  held-keys) case_held_keys ;;
  esc) case_esc ;;
  seek) case_seek ;;
  huge) case_huge ;;
  blocked) case_blocked ;;
  mouse) case_mouse ;;
  pacing) case_pacing ;;
  full-show) case_full_show ;;
  ctrl-break) case_ctrl_break ;;
  interrupt) case_interrupt ;;
  built-pictures) case_built_pictures ;;
  kiosk) case_kiosk ;;
  hint) case_hint ;;
  clip) case_clip ;;
  crt) case_crt ;;
  *)
    echo "usage: $0 command-line|no-display|installed-pictures|built-pictures|title|close|destroyed|sigterm|sighup|interrupt|quit-keys|held-keys|esc|seek|huge|blocked|mouse|pacing|full-show|ctrl-break|kiosk|hint|clip|crt" >&2
    exit 2
    ;;
esac
echo PASS
