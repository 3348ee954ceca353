# Shared by the fault tests: programs run as an unprivileged user, the
# folders they run in, and checks of what a run did. Sourced, not run.
. "$(dirname "${BASH_SOURCE[0]}")/../support/harness.sh"

# as_user COMMAND...: runs COMMAND as an unprivileged user, so that file
# permissions hold even when the tests run as root.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

# install_programs PROGRAM...: copies programs into $work/bin, where that user can run them.
install_programs() {
  mkdir -p "$work/bin"
  cp "$@" "$work/bin/"
}

# listing DIR: every entry under DIR with its type, size, mode and time.
listing() { (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort); }

# show_folder NAME: a new folder $work/NAME holding the three pictures,
# owned by the user that as_user runs as.
show_folder() {
  mkdir "$work/$1"
  cp "$work"/pictures/datas?.dat "$work/$1/"
  [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$work/$1"
  echo "$work/$1"
}

# check NAME STATUS WANT_STATUS OUT WANT_OUT ERR: the run's exit status, its
# standard output (a file) against the bytes wanted (printf %b escapes), and
# a silent standard error (a sanitizer's report goes there).
check() {
  local name=$1 status=$2 want_status=$3 out=$4 want_out=$5 err=$6
  [ "$status" -eq "$want_status" ] || fail "$name: exit status $status, not $want_status"
  printf '%b' "$want_out" | cmp -s - "$out" || fail "$name: standard output '$(bytes <"$out")', not '$(printf '%b' "$want_out" | bytes)'"
  [ ! -s "$err" ] || fail "$name: standard error: $(head -c 2000 "$err")"
}

bytes() { od -An -c | tr -s ' \n' ' ' | head -c 300; }
