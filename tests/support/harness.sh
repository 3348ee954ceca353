# What the tests written in bash share. Sourced, not run.
#
# A scratch folder, $work, removed at the exit with whatever at_exit added;
# fail (noted, the test goes on) and stop (the test ends), skip (status 77,
# for a missing tool) and need; finish, the last word of a test that notes
# its failures; ms and calc; start_xvfb, a private X server.
set -u
umask 022
work=$(mktemp -d)
chmod 755 "$work"
failures=0
exit_steps=()

# at_exit COMMAND: evaluated at the exit, before the scratch folder goes,
# the last added first.
at_exit() { exit_steps=("$1" ${exit_steps[@]+"${exit_steps[@]}"}); }
trap 'for step in ${exit_steps[@]+"${exit_steps[@]}"}; do eval "$step"; done
  chmod -R u+rwX "$work"; rm -rf "$work"' EXIT

# On standard output, where a test that runs its cases side by side, each
# into a log of its own, counts them.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
stop() {
  echo "FAIL: $*"
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}
need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
}
# finish: PASS, or how many failed and status 1.
finish() {
  if [ "$failures" -eq 0 ]; then
    echo PASS
  else
    echo "$failures failed"
    exit 1
  fi
}

# ms: the wall clock in milliseconds. calc EXPRESSION: awk's arithmetic.
ms() { date +%s%3N; }
calc() { awk "BEGIN { print $* }"; }

# start_xvfb FOLDER LIMIT [SCREEN]: starts Xvfb (SCREEN 1280x1024x24 unless
# given) and waits until it accepts clients, which is when it writes its
# display number, or until it has ended, for at most LIMIT seconds. A loaded
# machine may take many seconds to start one, so LIMIT is what the test can
# spare, not what a start takes. Sets xvfb_pid at once, and stops the server
# at the exit; then DISPLAY, and clears WAYLAND_DISPLAY and SDL_VIDEODRIVER
# so that the programs use it. FOLDER/xvfb.log keeps the server's output.
# When the server is not ready in time, says why on standard error and
# returns 1.
start_xvfb() {
  local folder=$1 limit=$2 screen=${3:-1280x1024x24}
  rm -f "$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  at_exit "kill $xvfb_pid 2>/dev/null && wait $xvfb_pid 2>/dev/null"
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
