#!/bin/sh
# The whole recording against the ffmpeg tool encoding the same frames with
# the same settings, in one run on this machine. The frames reach ffmpeg as
# raw yuv420p through a pipe from video_raw_frames (a file would take 16 GB),
# which makes them as the recorder does; its own time is shown to tell that
# it is not what ffmpeg waits for. Usage: run.sh BUILD_DIR [WxH]
set -eu
build=$(cd "$1" && pwd)
size=${2:-1600x1200}
bin=$build/bin
work=$build/bench-video
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$bin/make-pictures" .

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

start=$(now)
MUD_TIMINGS=1 "$bin/mudpinwheel-record" --seed 1 --size "$size" --video recorder.mp4 2> timings.txt
recorder=$(seconds "$start" "$(now)")

start=$(now)
"$bin/video_raw_frames" "${size%x*}" "${size#*x}" 1 > /dev/null
frames=$(seconds "$start" "$(now)")

start=$(now)
"$bin/video_raw_frames" "${size%x*}" "${size#*x}" 1 |
  ffmpeg -v error -y -f rawvideo -pix_fmt yuv420p -s "$size" -framerate 125875/1796 -i - \
    -c:v libx264 -preset veryfast -crf 18 -threads 0 -g 70 -colorspace bt709 -color_primaries bt709 -color_trc bt709 \
    -color_range tv ffmpeg.mp4
ffmpeg_time=$(seconds "$start" "$(now)")

echo "video benchmark: the whole show at $size, x264 veryfast CRF 18, $(nproc) cores"
echo "  recorder --video:            $recorder s"
echo "  ffmpeg tool on raw frames:   $ffmpeg_time s (making the frames alone: $frames s)"
awk -v r="$recorder" -v f="$ffmpeg_time" 'BEGIN { printf "  ratio recorder / ffmpeg:     %.2f (goal: 1.10 or less)\n", r / f }'
sed 's/^timings: /  recorder stages: /' timings.txt
for f in recorder.mp4 ffmpeg.mp4; do
  ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate,nb_frames \
    -of csv=p=0 "$f" | sed "s|^|  $f: |"
done
