# Shared by the fault tests: a scratch folder, programs run as an unprivileged
# user, and checks that count failures. Sourced, not run.
set -u
umask 022
scratch=$(mktemp -d)
trap 'chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# as_user COMMAND...: runs COMMAND as an unprivileged user, so that file
# permissions hold even when the tests run as root.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

# install PROGRAM...: copies programs into $scratch/bin, where that user can run them.
install_programs() {
  mkdir -p "$scratch/bin"
  cp "$@" "$scratch/bin/"
}

# listing DIR: every entry under DIR with its type, size, mode and time.
listing() { (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort); }

# show_folder NAME: a new folder $scratch/NAME holding the three pictures,
# owned by the user that as_user runs as.
show_folder() {
  mkdir "$scratch/$1"
  cp "$scratch"/pictures/datas?.dat "$scratch/$1/"
  [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$scratch/$1"
  echo "$scratch/$1"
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

finish() {
  [ "$failures" -eq 0 ] && echo PASS || echo "$failures failed"
  [ "$failures" -eq 0 ]
}
