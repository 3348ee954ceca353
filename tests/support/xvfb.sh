# A private X server for the tests that open windows. Sourced, not run.
#
# start_xvfb FOLDER LIMIT [SCREEN]: starts Xvfb (SCREEN 1280x1024x24 unless
# given) and waits until it accepts clients, which is when it writes its
# display number, or until it has ended, for at most LIMIT seconds. A loaded
# machine may take many seconds to start one, so LIMIT is what the test can
# spare, not what a start takes. Sets xvfb_pid at once (for the caller's
# clean-up), then DISPLAY, and clears WAYLAND_DISPLAY and SDL_VIDEODRIVER so
# that the programs use it. FOLDER/xvfb.log keeps the server's output. When
# the server is not ready in time, says why on standard error and returns 1.
start_xvfb() {
  local folder=$1 limit=$2 screen=${3:-1280x1024x24}
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + limit))
  until [ -s "$folder/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "Xvfb ended before it was ready: $(tail -n 5 "$folder/xvfb.log")" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb was not ready within $limit s: $(tail -n 5 "$folder/xvfb.log")" >&2
      return 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$folder/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
