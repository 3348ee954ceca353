#!/bin/bash
# The recorder stopped or failing while it writes, at 320x240: signals at a
# moment of the recording, an output that fills up or whose reader is gone;
# then names that clash, names that look like its own, names of every kind
# (links, named pipes, standard output, folders), two writers at once, a
# disk that fills up, and other failures.
# Judged by exit status, the one line on standard error, what is left in the
# folder and whether the video left plays (ffprobe, ffmpeg). The cases run
# at once, each in its own folder.
# The parts run as tests of their own, side by side: PART is signals (the
# moments and faults of a recording), names (the names and the full disks) or
# memory (too little of it).
# Usage: recorder_faults.sh PART RECORDER VIDEO_MODULE MAKE_PICTURES HOLD_TERMINAL
. "$(dirname "$0")/fault_lib.sh"
part=$1
shift
case $part in
  signals | names | memory) ;;
  *) echo "usage: $0 signals|names|memory RECORDER VIDEO_MODULE MAKE_PICTURES HOLD_TERMINAL" >&2 && exit 2 ;;
esac
install_programs "$1" "$4"
module_dir=$work/bin/$(realpath --relative-to="$(dirname "$1")" "$(dirname "$2")")
mkdir -p "$module_dir" && cp "$2" "$module_dir/"
mkdir "$work/pictures" && "$3" "$work/pictures" >/dev/null || exit 1
recorder=$work/bin/mudpinwheel-record
ulimit -c 0
# A crash is sent as SIGSEGV: under AddressSanitizer too it ends the program.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0
# The unprivileged user, for exec (as_user is a function).
user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# The frames recorded before the show opens its second picture.
(cd "$work/pictures" && "$recorder" --seed 1 --trace "$work/reference.txt" >/dev/null)
R=$(awk '/ open datas2\.dat /{print n; exit} / retrace /{n++}' "$work/reference.txt")
# The show's last 300 frames, for the videos that are to be whole: the
# recording runs to the show's end and is put in place as a whole one is,
# but encodes a twentieth of the frames.
tail_frames=300
tail_range="--first $(($(grep -c ' retrace ' "$work/reference.txt") - tail_frames + 1))"

frames_in() {
  ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 "$1"
}
# -nostdin: ffmpeg takes keys from standard input, here the cases being read.
decodes() { [ -z "$(ffmpeg -nostdin -v error -i "$1" -f null - 2>&1)" ]; }
partials() { ls "$1" | grep -E '^show\.partial-[A-Za-z0-9]{6}\.(mp4|mkv)$'; }
# waits up to 60 s for a condition
await() { for _ in $(seq 600); do eval "$1" && return 0; sleep 0.1; done; return 1; }
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
# whether child process PID has ended (is gone or a zombie)
ended() { [ ! -e "/proc/$1" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ]; }
one_line() { [ "$(wc -l <"$1")" -eq 1 ] && grep -q '^mudpinwheel-record: ' "$1"; }

# signal_case NAME OUTPUT MOMENT FAULT STATUS LEFT PLAYS, in its own folder.
# OUTPUT: mp4, mkv (a video), frames, trace. MOMENT: recording (the output
# has grown; the recorder is stopped, signalled, continued), reading (the
# second picture is a terminal nobody types into, and the show waits on it),
# start (the fault is there from the start). FAULT: a signal; fsize (files
# limited to 1 MB), full (a file system with room for 1.5 videos: the
# recording fits, its rewrite does not), pipe (standard output a pipe nobody
# reads, the first picture missing), none. LEFT: show (the video under its
# name), partial (one partial video), frames (whole frames 1..N), trace
# (whole lines of the trace, a prefix of the uninterrupted one). PLAYS: the
# fewest frames the video must play without an error (R: the frames before
# the second picture; tail_frames: the video is of the show's last frames,
# tail_range, and plays them all), or "-"; a video the message says is kept
# holds exactly the frames it says.
signal_case() {
  local name=$1 output=$2 moment=$3 fault=$4 status=$5 left=$6 plays=$7
  local dir options="--seed 1" holder="" pid got message
  dir=$(show_folder "$name")
  case $output in
    mp4 | mkv) options+=" --video show.$output --size 320x240" ;;
    frames) options+=" --frames f --size 320x240" ;;
    trace) options+=" --trace t.txt" ;;
  esac
  [ "$plays" = tail_frames ] && options+=" $tail_range"
  if [ "$moment" = reading ]; then
    "${user[@]}" "$work/bin/hold_terminal" >"$work/$name.tty" &
    holder=$!
    await '[ -s "$work/$name.tty" ]' && ln -sf "$(cat "$work/$name.tty")" "$dir/datas2.dat"
  fi
  [ "$fault" = pipe ] && rm "$dir/datas1.dat"
  if [ "$fault" = full ]; then
    # A file system of its own in a namespace of its own, where that is allowed.
    if ! unshare -rm true 2>/dev/null; then
      echo "SKIP: $name: no mount namespace"
      return
    fi
    mkdir "$work/$name.full"
    unshare -rm bash -c 'mount -t tmpfs -o size=$1 none "$2" && cd "$2" && cp "$3"/datas?.dat . || exit 1
      "$4" $5 >out 2>err; echo $? >status; ls >listing
      ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 show.partial-*.mp4 >frames
      ffmpeg -nostdin -v error -i show.partial-*.mp4 -f null - 2>decode; cp err status frames listing decode "$6"' \
      - $(($(size_of "$work/whole.mp4") * 3 / 2 + 3 * 65078)) "$dir" "$work/pictures" "$recorder" "$options" \
      "$work/$name.full" || fail "$name: cannot mount a file system"
    check_full "$name" "$status" "$plays"
    return
  fi
  (
    cd "$dir" || exit 1
    [ "$fault" = fsize ] && ulimit -f 1000
    if [ "$fault" = pipe ]; then
      mkfifo "$work/$name.pipe"
      exec 5<>"$work/$name.pipe" 6>"$work/$name.pipe" 5<&-
      exec >&6 6>&-
    else
      exec >out
    fi
    exec "${user[@]}" "$recorder" $options 2>err
  ) &
  pid=$!
  case $moment in
    recording)
      case $output in
        mp4 | mkv) await '[ "$(size_of "$dir/$(partials "$dir")")" -gt 300000 ]' ;;
        frames) await '[ -f "$dir/f/000300.png" ]' ;;
        trace) await '[ "$(size_of "$dir/t.txt")" -gt 1000000 ]' ;;
      esac || fail "$name: the output did not grow"
      kill -STOP $pid
      kill -"$fault" $pid
      kill -CONT $pid
      ;;
    reading)
      # A video's recorder first plays the show headless to measure it, and
      # that run opens the picture too before it finds it would wait: the
      # recording has begun once its partial video is there.
      local begun=:
      case $output in mp4 | mkv) begun='[ -n "$(partials "$dir")" ]' ;; esac
      await "$begun && ls -l /proc/\$pid/fd 2>/dev/null | grep -q \"\$(cat \"\$work/\$name.tty\")\"" ||
        fail "$name: the picture was not opened"
      # FFmpeg's libraries are mapped for a video alone.
      local mapped=no
      grep -q libavcodec "/proc/$pid/maps" && mapped=yes
      case $output in mp4 | mkv) [ $mapped = yes ] ;; *) [ $mapped = no ] ;; esac ||
        fail "$name: FFmpeg mapped: $mapped"
      kill -"$fault" $pid
      ;;
  esac
  await "ended $pid" || { fail "$name: did not end"; kill -KILL $pid; }
  { wait $pid; } 2>/dev/null  # the shell's "Killed" is not the test's
  got=$?
  [ -n "$holder" ] && kill $holder

  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status"
  message=$(cat "$dir/err")
  case $fault in
    KILL | QUIT | SEGV | pipe | none) [ -z "$message" ] || fail "$name: standard error: $message" ;;
    *) one_line "$dir/err" || fail "$name: not one line on standard error: $message" ;;
  esac
  local kept said file
  kept=$(sed -n 's/.* is kept in \(.*\)$/\1/p' "$dir/err")
  said=$(sed -n 's/.*the video so far, \([0-9]*\) frames\? .*/\1/p' "$dir/err")
  case $left in
    show)
      file=$dir/show.$output
      [ -f "$file" ] && [ -z "$(partials "$dir")" ] || fail "$name: not the video alone: $(ls "$dir" | tr '\n' ' ')"
      ;;
    partial)
      file=$dir/$(partials "$dir")
      [ ! -e "$dir/show.$output" ] && [ "$(partials "$dir" | wc -l)" -eq 1 ] ||
        fail "$name: not one partial video: $(ls "$dir" | tr '\n' ' ')"
      [ -z "$kept" ] || [ "$kept" = "$(basename "$file")" ] ||
        fail "$name: said $kept is kept, left $(basename "$file")"
      ;;
    frames)
      local n
      n=$(ls "$dir/f" | wc -l)
      for ((k = 1; k <= n; ++k)); do
        [ "$(tail -c 8 "$dir/f/$(printf %06d $k).png" | head -c 4)" = IEND ] || { fail "$name: frame $k of $n"; break; }
      done
      ;;
    trace)
      [ "$(tail -c 1 "$dir/t.txt" | od -An -c | tr -d ' ')" = '\n' ] &&
        cmp -s "$dir/t.txt" <(head -c "$(size_of "$dir/t.txt")" "$work/reference.txt") ||
        fail "$name: the trace is not a prefix of the whole one in whole lines"
      [ "$moment" != reading ] || [[ $(tail -n 1 "$dir/t.txt") == *" open datas2.dat 0" ]] ||
        fail "$name: the trace ends with $(tail -n 1 "$dir/t.txt")"
      ;;
  esac
  local count=-
  if [ "$plays" != - ]; then
    count=$(frames_in "$file")
    [ "${count:-0}" -ge $((plays)) ] && decodes "$file" || fail "$name: $count frames play, $((plays)) wanted"
    [ -z "$said" ] || [ "$said" = "$count" ] || fail "$name: said $said frames, $count are there"
  fi
  [ "$name" = whole ] && cp "$file" "$work/whole.mp4"
  echo "$name|$output|$moment|$fault|$got|$left|$count"
}

# check_full NAME STATUS PLAYS: what a run on a full file system left there.
check_full() {
  local name=$1 status=$2 plays=$3 results=$work/$1.full got kept said file
  got=$(cat "$results/status")
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status"
  one_line "$results/err" || fail "$name: not one line on standard error: $(cat "$results/err")"
  kept=$(sed -n 's/.* is kept in \(.*\)$/\1/p' "$results/err")
  said=$(sed -n 's/.*the video so far, \([0-9]*\) frames\? .*/\1/p' "$results/err")
  file=$(grep partial "$results/listing")
  [ "$(grep -c partial "$results/listing")" -eq 1 ] && [ "$kept" = "$file" ] ||
    fail "$name: left $(tr '\n' ' ' <"$results/listing"), said $kept is kept"
  [ "$(cat "$results/frames")" = "$said" ] && [ "$said" -ge $((plays)) ] && [ ! -s "$results/decode" ] ||
    fail "$name: $(cat "$results/frames") frames play, $said said, $((plays)) wanted"
  echo "$name|mp4|start|full|$got|partial|$said"
}

if [ "$part" = signals ]; then  # --- signals and faults during a recording
# A video to the show's end first: its size tells how small the full file
# system is.
(signal_case whole mp4 start none 0 show tail_frames) >"$work/whole.log" 2>"$work/whole.stderr"
box_at() { grep -boa "$1" "$work/whole.mp4" | head -n 1 | cut -d: -f1; }
[ "$(box_at moov)" -lt "$(box_at mdat)" ] || fail "whole: the index is not at the front"
while IFS='|' read -r name output moment fault status left plays; do
  # Their standard error holds the shell's notes of killed jobs; shown when a case fails.
  signal_case "$name" "$output" "$moment" "$fault" "$status" "$left" "$plays" >"$work/$name.log" \
    2>"$work/$name.stderr" &
done <<'CASES'
int-recording-mp4|mp4|recording|INT|130|partial|140
term-recording-mkv|mkv|recording|TERM|143|partial|140
hup-recording-mp4|mp4|recording|HUP|129|partial|140
quit-recording-mp4|mp4|recording|QUIT|131|partial|140
crash-recording-mp4|mp4|recording|SEGV|139|partial|140
kill-recording-mp4|mp4|recording|KILL|137|partial|140
kill-recording-mkv|mkv|recording|KILL|137|partial|140
int-recording-frames|frames|recording|INT|130|frames|-
term-recording-trace|trace|recording|TERM|143|trace|-
term-reading-mp4|mp4|reading|TERM|143|partial|R
int-reading-mkv|mkv|reading|INT|130|partial|R
hup-reading-trace|trace|reading|HUP|129|trace|-
kill-reading-mp4|mp4|reading|KILL|137|partial|R - 71
kill-reading-mkv|mkv|reading|KILL|137|partial|R - 71
fsize-mp4|mp4|start|fsize|73|partial|140
fsize-mkv|mkv|start|fsize|73|partial|140
full-at-rewrite-mp4|mp4|start|full|73|partial|tail_frames
pipe-mp4|mp4|start|pipe|2|show|1
CASES
wait
for log in "$work"/*.log; do
  grep -v '^[a-z0-9-]*|' "$log" | grep . || continue
  failures=$((failures + $(grep -c '^FAIL' "$log")))
  grep -q '^FAIL' "$log" && cat "${log%.log}.stderr"
done
echo "name|output|moment|fault|status|left|frames that play"
cat "$work"/*.log | grep '^[a-z0-9-]*|' | sort

fi  # signals

if [ "$part" = names ]; then
# --- names: clashing outputs, also onto a picture through a link, names like
# the partial file's, links, named pipes and standard output as outputs, two
# recordings of one name, files grown too large, and what fails before the
# show. name | set-up | command |
# standard output: file, full, closed, pipe | exit status | what the folder
# holds afterwards ("same": what it held before)
small="--seed 1 --video show.mp4 --size 320x240 $tail_range"
# The recorder without its module beside it.
bare_recorder() { mkdir bare && cp "$recorder" bare/; }
# Names like the partial file's, one a link to a file elsewhere.
squat() {
  echo mine >../victim && ln -s ../victim show.partial.mp4 && mkdir show.partial.mkv &&
    : >show.partial-AAAAAA.mp4 && chmod 444 show.partial-AAAAAA.mp4
}
squatters_left() {
  [ "$(cat ../victim)" = mine ] && [ -L show.partial.mp4 ] && [ -d show.partial.mkv ] &&
    [ "$(stat -c %a show.partial-AAAAAA.mp4)" = 444 ] && [ "$(ls | wc -l)" = 7 ]
}
whole_video() { [ "$(frames_in show.mp4)" = $tail_frames ] && decodes show.mp4 && [ -z "$(partials .)" ]; }
# Whether FILE is the uninterrupted trace up to the end of one of its lines.
whole_lines() {
  [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] &&
    cmp -s "$1" <(head -c "$(size_of "$1")" "$work/reference.txt")
}
# said MESSAGE: the one line on standard error is this.
said() { [ "$(cat "$work/err")" = "mudpinwheel-record: $1" ]; }
# read_pipe PIPE OUT: a program reading the named pipe PIPE into OUT, once
# it has it open (for reading and writing, which does not wait for a writer,
# so it reads on until it is ended after the cases).
read_pipe() {
  (exec cat 0<>"$1" >"$2") &
  echo $! >>"$work/readers"
  await "ls -l /proc/$!/fd 2>/dev/null | grep -q -- '-> $PWD/$1\$'"
}
# A picture moved into a folder as a frame's name, a link left in its place.
picture_as_frame() { mkdir x && mv datas2.dat "x/$1" && ln -s "$PWD/x/$1" datas2.dat; }
# The frames in f are whole PNGs, and nothing else is there.
whole_frames() {
  [ "$(ls -A f | wc -l)" = "$1" ] && for png in f/*.png; do [ "$(tail -c 8 "$png" | head -c 4)" = IEND ] || return 1; done
}
# The cases come on descriptor 3, so that nothing a case runs reads them.
while IFS='|' read -r -u 3 name setup command stdout status after; do
  [ -n "$name" ] || continue
  dir=$(show_folder "$name")
  (cd "$dir" && eval "$setup")
  before=$(listing "$dir")
  case $stdout in
    file) redirect=">$work/out" ;;
    full) redirect=">/dev/full" ;;
    closed) redirect=">&-" ;;
    pipe) mkfifo "$work/$name.pipe" && redirect="5<>$work/$name.pipe 6>$work/$name.pipe 5<&- >&6 6>&-" ;;
  esac
  (cd "$dir" && eval "timeout 60 \"\${user[@]}\" $command $redirect 2>\"\$work/err\"")
  got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, not $status"
  [ "$status" -eq 0 ] || one_line "$work/err" || fail "$name: not one line on standard error: $(cat "$work/err")"
  if [ "$after" = same ]; then
    [ "$(listing "$dir")" = "$before" ] || fail "$name: the folder changed"
  else
    (cd "$dir" && eval "$after") || fail "$name: the folder does not hold what it should: $after"
  fi
done 3<<CASES
frames-on-screens|:|$recorder --frames f --screens ./f/|file|64|same
trace-on-picture|ln -s datas1.dat pic|$recorder --trace pic|file|64|same
trace-on-picture-path|mkdir d|$recorder --trace d/../datas3.dat|file|64|same
trace-on-video|:|$recorder --trace t.mp4 --video t.mp4|file|64|same
trace-on-a-frame|mkdir f|$recorder --frames f --trace f/000001.png|file|64|same
trace-on-a-screen|:|$recorder --screens . --trace end.txt|file|64|same
trace-to-a-pipe-nobody-reads|mkfifo t.txt|$recorder --trace t.txt|file|73|same
video-on-a-folder|mkdir show.mp4|$recorder --video show.mp4|file|73|same
help-full|:|$recorder --help|full|73|same
help-closed|:|$recorder --help|closed|73|same
help-pipe|:|$recorder --help|pipe|73|same
no-module|bare_recorder|bare/mudpinwheel-record $small|file|70|[ -z "\$(ls | grep show)" ]
no-module-frames|bare_recorder|bare/mudpinwheel-record --frames f --first 5 --last 5|file|0|[ -f f/000005.png ]
squatters|squat|$recorder $small|file|0|[ "\$(frames_in show.mp4)" = $tail_frames ] && squatters_left
two-at-once|:|bash -c '$recorder $small & $recorder $small; s=\$?; wait \$! && exit \$s'|file|0|whole_video
frames-onto-a-picture-by-a-link|picture_as_frame 000001.png|$recorder --seed 1 --frames x --last 1|file|64|same
screens-onto-a-picture-by-a-hard-link|mkdir x && ln datas2.dat x/000002.png|$recorder --screens x --first 2 --last 2|file|64|same
end-file-onto-a-picture|mkdir x && ln datas3.dat x/end.png|$recorder --frames x --first 99999 --last 99999|file|64|same
frame-name-a-link|as_user mkdir f && echo mine >elsewhere && ln -s ../elsewhere f/000003.png|$recorder --frames f --first 3 --last 3|file|73|said "cannot write f/000003.png: it is a symbolic link" && [ -L f/000003.png ] && [ "\$(cat elsewhere)" = mine ]
screen-name-a-folder|as_user mkdir -p s/000005.png|$recorder --screens s --first 5 --last 5|file|73|said "cannot write s/000005.png: it is a folder" && [ -d s/000005.png ]
frame-to-a-named-pipe|as_user mkdir f && as_user mkfifo f/000005.png && read_pipe f/000005.png "$work/piped.png"|$recorder --frames f --first 5 --last 5|file|0|[ -p f/000005.png ] && await '[ "\$(head -c 4 "$work/piped.png" | tail -c 3)" = PNG ]' && [ "\$(ls -A f | tr '\n' ' ')" = "000005.png " ]
frames-too-large|as_user mkdir f|bash -c "ulimit -f 100 && exec $recorder --frames f"|file|73|said "cannot write f/000001.png: File too large" && [ -z "\$(ls -A f)" ]
frames-two-at-once|as_user mkdir f|bash -c '$recorder --frames f --last 300 & $recorder --frames f --last 300; s=\$?; wait \$! && exit \$s'|file|0|whole_frames 300
trace-to-standard-output|:|$recorder --seed 1 --trace /dev/stdout|file|0|cmp -s "$work/out" "$work/reference.txt"
trace-to-a-named-pipe|as_user mkfifo t.txt && read_pipe t.txt "$work/piped.txt"|$recorder --seed 1 --trace t.txt|file|0|[ -p t.txt ] && await 'cmp -s "$work/piped.txt" "$work/reference.txt"'
trace-through-a-link|as_user touch real.txt && ln -s real.txt t.txt|$recorder --seed 1 --trace t.txt|file|0|[ -L t.txt ] && cmp -s real.txt "$work/reference.txt"
trace-too-large|:|bash -c "ulimit -f 100 && exec $recorder --seed 1 --trace t.txt"|file|73|said "cannot write t.txt: File too large" && whole_lines t.txt
video-to-standard-output|ln -s /dev/stdout v.mp4|$recorder --video v.mp4|file|73|same
video-to-a-named-pipe|mkfifo v.mp4|$recorder --video v.mp4|file|73|same
video-name-a-link|echo mine >../victim2 && ln -s ../victim2 show.mp4|$recorder $small|file|0|[ ! -L show.mp4 ] && [ "\$(cat ../victim2)" = mine ] && whole_video
screens-where-one-may-not-write|mkdir ro && chmod 555 ro|$recorder --frames f --screens ro/s|file|73|said "cannot create the folder ro/s: Permission denied" && [ ! -e f ]
CASES

[ -f "$work/readers" ] && kill $(cat "$work/readers") 2>/dev/null

# A disk that fills up, in a file system of its own (where a namespace of
# its own is allowed): the trace keeps whole lines, the frames whole files,
# and one line names the file and the reason.
for output in "trace t.txt" "frames f"; do
  set -- $output
  results=$work/full-$1
  mkdir "$results"
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: full disk: no mount namespace"
    break
  fi
  # What the run leaves is copied out of the file system, which ends with the namespace.
  mkdir "$results/disk"
  unshare -rm bash -c 'mount -t tmpfs -o size=1m none "$1/disk" && cd "$1/disk" && cp "$2"/datas?.dat . || exit 1
    "$3" --seed 1 --$4 $5 >/dev/null 2>"$1/err"; echo $? >"$1/status"; cp -a $5 "$1/"' - "$results" \
    "$work/pictures" "$recorder" "$1" "$2" || fail "full disk: cannot mount a file system"
  [ "$(cat "$results/status")" = 73 ] || fail "full disk, $1: exit status $(cat "$results/status"), not 73"
  case $1 in
    trace)
      [ "$(cat "$results/err")" = "mudpinwheel-record: cannot write t.txt: No space left on device" ] &&
        (cd "$results" && whole_lines t.txt) || fail "full disk, trace: $(cat "$results/err"), $(tail -n 1 "$results/t.txt")"
      ;;
    frames)
      n=$(ls -A "$results/f" | wc -l)
      [ "$(cat "$results/err")" = "mudpinwheel-record: cannot write f/$(printf %06d $((n + 1))).png: No space left on device" ] &&
        (cd "$results" && whole_frames "$n") || fail "full disk, frames: $(cat "$results/err"), $n files"
      ;;
  esac
done

ldd "$recorder" | grep -q libav && fail "the recorder links FFmpeg itself"
fi  # names

# --- memory: an address space too small for a 3840x2880 frame is one line and
# 70, with no frame written. A part of its own, as AddressSanitizer needs a
# larger address space for itself: the sanitizer build leaves it out.
if [ "$part" = memory ]; then
  dir=$(show_folder out-of-memory)
  (cd "$dir" && "${user[@]}" bash -c 'ulimit -v 60000 && exec "$0" --frames f --size 3840x2880' "$recorder") \
    >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq 70 ] || fail "out of memory: exit status $got, not 70"
  one_line "$work/err" || fail "out of memory: not one line on standard error: $(cat "$work/err")"
  [ ! -e "$dir/f/000001.png" ] || fail "out of memory: a frame was written"
fi
finish
