#!/bin/bash
# The installed programs and files, and the Debian package. `install` puts the
# build into TREE/dest as `make install DESTDIR=TREE/dest` does; the cases
# after it use that tree, and `uninstall` takes it away again.
#
# Usage: install_test.sh CASE, with SOURCE_DIR, BUILD_DIR, TREE and, for the
# package, DEB_BUILD_DIR (a build of its own) in the environment. Cases: install version-mudpinwheel version-mudpinwheel-record
# version-make-pictures recorder-show desktop-entry icons manual-pages
# completion window uninstall package.
# Exit status 0 passed, 1 failed, 77 skipped (a tool or an option is missing).
set -u
. "$(dirname "$0")/../support/harness.sh"

readonly PREFIX=/usr/local
readonly dest=$TREE/dest
readonly bin=$dest$PREFIX/bin share=$dest$PREFIX/share
readonly pictures=$share/mudpinwheel

# Without a display, so that a window program that took an option for
# something else could not open a window.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"; }

# options PROGRAM: the long options that PROGRAM's --help lists, one a line
# (none when it has no --help yet).
options() {
  local help
  help=$(cd "$work" && headless "$1" --help 2>/dev/null) || return 0
  grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u
}

# words: the words of standard input, one a line.
words() { tr -s '[:space:]' '\n' | sed '/^$/d'; }

# The desktop entry's command, its installed paths moved under DESTDIR.
exec_words() {
  local word
  for word in $(sed -n 's/^Exec=//p' "$share/applications/mudpinwheel.desktop"); do
    case $word in
      /*) echo "$dest$word" ;;
      *) echo "$word" ;;
    esac
  done
}

case_install() {
  rm -rf "$TREE" && mkdir -p "$TREE"
  DESTDIR=$dest "$SOURCE_DIR/packaging/install.sh" "$BUILD_DIR" "$PREFIX" "$TREE/record" >"$TREE/install.log" ||
    stop "install.sh failed: $(tail -n 5 "$TREE/install.log")"
  local file
  for file in bin/mudpinwheel bin/mudpinwheel-record bin/make-pictures \
    share/mudpinwheel/datas1.dat share/mudpinwheel/datas2.dat share/mudpinwheel/datas3.dat \
    share/applications/mudpinwheel.desktop share/icons/hicolor/scalable/apps/mudpinwheel.svg \
    share/man/man6/mudpinwheel.6.gz share/man/man6/mudpinwheel-record.6.gz share/man/man6/make-pictures.6.gz \
    share/bash-completion/completions/mudpinwheel share/bash-completion/completions/mudpinwheel-record \
    share/bash-completion/completions/make-pictures share/doc/mudpinwheel/copyright; do
    [ -f "$dest$PREFIX/$file" ] || fail "$PREFIX/$file is not installed"
  done
  [ -z "$(find "$dest" -type f ! -path "$dest$PREFIX/*")" ] || fail "files outside $PREFIX: $(find "$dest" -type f ! -path "$dest$PREFIX/*")"
  # The copyright grants, under the name Expat, what LICENSE grants.
  local granted licence
  granted=$(sed -n '/^License: Expat$/,/^$/p' "$share/doc/mudpinwheel/copyright" | sed '1d;/^ \.$/d' | words)
  licence=$(sed -n '/^Permission/,$p' "$SOURCE_DIR/LICENSE" | words)
  [ -n "$licence" ] && [ "$granted" = "$licence" ] || fail "the copyright's Expat licence is not the text of LICENSE"
  finish
}

# version PROGRAM: `PROGRAM --version` prints its name and the project's
# version, then the licence.
case_version() {
  local program=$1 version out
  options "$bin/$program" | grep -qx -- --version || skip "$program has no --version yet"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
  out=$(cd "$work" && headless "$bin/$program" --version) || fail "$program --version: status $?"
  [ "$(head -n 1 <<<"$out")" = "$program $version" ] || fail "$program --version printed '$out', not '$program $version'"
  [ "$(sed -n 2p <<<"$out")" = "License: MIT (Expat)" ] || fail "$program --version names no licence: '$out'"
  finish
}

# The whole show headless, on the installed pictures.
case_recorder_show() {
  local status
  (cd "$pictures" && "$bin/mudpinwheel-record" --seed 1 --trace "$work/trace.txt" >"$work/out")
  status=$?
  [ "$status" -eq 0 ] || fail "the recorder ended with status $status: $(head -c 200 "$work/out")"
  [ ! -s "$work/out" ] || fail "the show wrote '$(head -c 200 "$work/out")'"
  for n in 1 2 3; do
    grep -q " open datas$n.dat 0$" "$work/trace.txt" || fail "datas$n.dat was not read"
  done
  [ "$(tail -n 1 "$work/trace.txt" | cut -d' ' -f2-)" = "exit 0" ] || fail "the trace ends '$(tail -n 1 "$work/trace.txt")'"
  finish
}

case_desktop_entry() {
  need desktop-file-validate
  local entry=$share/applications/mudpinwheel.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate: $(desktop-file-validate "$entry" 2>&1)"
  local words
  mapfile -t words < <(exec_words)
  [ "${words[0]}" = "$bin/mudpinwheel" ] || fail "Exec starts '${words[0]}', not the installed mudpinwheel"
  [ "${words[1]:-}" = --pictures ] && [ "${words[2]:-}" = "$pictures" ] && [ "${#words[@]}" -eq 3 ] ||
    fail "Exec is '$(sed -n 's/^Exec=//p' "$entry")', not mudpinwheel --pictures $PREFIX/share/mudpinwheel"
  grep -qx 'Icon=mudpinwheel' "$entry" || fail "the entry's icon is not mudpinwheel"
  grep -qx 'Categories=Game;[A-Za-z]*;' "$entry" || fail "the entry is not in Game and one more category"
  finish
}

# Every size of the icon theme's PNGs is a picture of that size, the SVG renders.
case_icons() {
  need identify rsvg-convert
  local size png
  for size in 16 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/mudpinwheel.png
    [ "$(identify -format '%m %wx%h' "$png" 2>/dev/null)" = "PNG ${size}x$size" ] || fail "$png is not a ${size}x$size PNG"
  done
  rsvg-convert --width 48 --height 48 "$share/icons/hicolor/scalable/apps/mudpinwheel.svg" >"$work/svg.png" ||
    fail "the SVG icon does not render"
  finish
}

# Each page, installed and in the build tree (where `make run` says to read
# it before installing), renders without a warning and names every option of
# its program; the build tree's names the build's pictures.
case_manual_pages() {
  need man groff
  local program page warnings option
  for program in mudpinwheel mudpinwheel-record make-pictures; do
    for page in "$share/man/man6/$program.6.gz" "$BUILD_DIR/man/$program.6"; do
      [ -f "$page" ] || fail "no manual page $page"
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "man -l $page: $warnings"
      warnings=$(zcat -f "$page" | groff -wall -man -Tutf8 -z 2>&1)
      [ -z "$warnings" ] || fail "groff -wall $page: $warnings"
      zcat -f "$page" | sed 's/\\-/-/g' >"$work/page.roff"
      grep -q '^\.SH "*EXIT STATUS' "$work/page.roff" || fail "$page has no EXIT STATUS section"
      for option in $(options "$bin/$program"); do
        grep -qF -- "$option" "$work/page.roff" || fail "$page does not describe $option"
      done
    done
  done
  grep -qF "$BUILD_DIR/data/pictures" "$BUILD_DIR/man/mudpinwheel.6" || fail "the build tree's page does not name its pictures"
  grep -q '^\.SH TRACE' <(zcat "$share/man/man6/mudpinwheel-record.6.gz") || fail "mudpinwheel-record.6 has no TRACE section"
  grep -q '^\.SH KEYS' <(zcat "$share/man/man6/mudpinwheel.6.gz") || fail "mudpinwheel.6 has no KEYS section"
  finish
}

# Each program's completion offers exactly its long options; the recorder's
# folders for --frames.
case_completion() {
  local words program
  for program in mudpinwheel mudpinwheel-record make-pictures; do
    words=$(bash -c 'source "$1"; COMP_WORDS=("$2" --); COMP_CWORD=1; "_${2//-/_}"
      printf "%s\n" "${COMPREPLY[@]}"' - "$share/bash-completion/completions/$program" "$program" | sort)
    [ "$words" = "$(options "$bin/$program")" ] ||
      fail "$program's completion offers $(echo $words), --help lists $(echo $(options "$bin/$program"))"
  done
  mkdir -p "$work/frames-here" && touch "$work/file-here"
  words=$(cd "$work" && bash -c 'source "$1"; COMP_WORDS=(mudpinwheel-record --frames ""); COMP_CWORD=2
    _mudpinwheel_record; printf "%s\n" "${COMPREPLY[@]}"' - "$share/bash-completion/completions/mudpinwheel-record")
  [ "$words" = frames-here ] || fail "--frames completes to '$words', not the folder"
  finish
}

# The desktop entry's command under Xvfb: the window opens the installed pictures.
case_window() {
  need Xvfb strace
  # A slow start beside the other tests may take a third of the test's time
  # (ctest's limit is 120 s).
  start_xvfb "$work" 40 || stop "no X server"

  local words folder
  mapfile -t words < <(exec_words)
  # A window program without --pictures plays its current folder and ignores
  # the option: started in the pictures' folder it passes too. With the
  # option it starts in an empty one, so only --pictures finds them.
  if options "${words[0]}" | grep -qx -- --pictures; then folder=$work/empty; else folder=$pictures; fi
  mkdir -p "$work/empty"
  (cd "$folder" && exec strace -f -qq --seccomp-bpf -e trace=openat -o "$work/opens" "${words[@]}") \
    </dev/null >"$work/out" 2>"$work/err" &
  local tracer=$! opened="" pid
  at_exit "kill -KILL $tracer 2>/dev/null"
  # The show opens its first picture 6.2 s after the start.
  for _ in $(seq 300); do
    opened=$(grep -E 'openat\(AT_FDCWD, "datas1\.dat", [^)]*\) = [0-9]+$' "$work/opens" 2>/dev/null)
    [ -n "$opened" ] && break
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$opened" ] || stop "the window did not open datas1.dat within 30 s; standard output '$(head -c 200 "$work/out")'," \
    "standard error '$(head -c 300 "$work/err")'"
  pid=${opened%% *}
  [ "$(readlink "/proc/$pid/cwd")" = "$pictures" ] || fail "the window read datas1.dat in $(readlink "/proc/$pid/cwd")"
  sleep 0.5  # the picture read and shown: a bad one would end the show here
  kill -0 "$pid" 2>/dev/null || stop "the window ended after opening datas1.dat: '$(head -c 200 "$work/out")'"
  kill -TERM "$pid"
  wait "$tracer"
  local status=$?
  [ "$status" -eq 255 ] || fail "the window ended with status $status after SIGTERM, not 255"
  # Without a render device there is no graphics card to ask about: no
  # process of the window's loads an OpenGL driver, which on the CPU takes
  # some 50 MB.
  if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
    local driver
    driver=$(grep -oE '"[^"]*/dri/[^"]*_dri\.so", [^)]*\) = [0-9]+$' "$work/opens" | head -n 1)
    [ -z "$driver" ] || fail "without a render device the window loaded an OpenGL driver: ${driver%%,*}"
  fi
  finish
}

case_uninstall() {
  "$SOURCE_DIR/packaging/uninstall.sh" "$TREE/record" >"$work/log" || stop "uninstall.sh failed: $(cat "$work/log")"
  local left
  left=$(find "$dest" -mindepth 1)
  [ -z "$left" ] || fail "left behind: $left"
  finish
}

# The package as `make deb` builds it, and installed into a throwaway root.
case_package() {
  need dpkg-deb dpkg-shlibdeps lintian
  local deb
  deb=$("$SOURCE_DIR/packaging/build_deb.sh" "$DEB_BUILD_DIR" "$work") || stop "build_deb.sh failed"
  dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
  local file
  for file in /usr/games/mudpinwheel /usr/games/mudpinwheel-record /usr/games/make-pictures \
    /usr/share/mudpinwheel/datas1.dat /usr/share/mudpinwheel/datas2.dat /usr/share/mudpinwheel/datas3.dat \
    /usr/share/applications/mudpinwheel.desktop /usr/share/icons/hicolor/16x16/apps/mudpinwheel.png \
    /usr/share/icons/hicolor/256x256/apps/mudpinwheel.png /usr/share/icons/hicolor/scalable/apps/mudpinwheel.svg \
    /usr/share/man/man6/mudpinwheel.6.gz /usr/share/man/man6/mudpinwheel-record.6.gz \
    /usr/share/man/man6/make-pictures.6.gz /usr/share/bash-completion/completions/mudpinwheel-record \
    /usr/share/bash-completion/completions/mudpinwheel /usr/share/bash-completion/completions/make-pictures \
    /usr/share/doc/mudpinwheel/copyright /usr/share/doc/mudpinwheel/changelog.gz; do
    grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
  done
  lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(grep '^E:' "$work/lintian")"

  # Dependencies: the shared libraries' packages, each satisfied here, where it was built.
  local depends name op version installed
  depends=$(dpkg-deb --field "$deb" Depends)
  for name in libc6 libsdl2-2.0-0 libpng16-16; do
    grep -qE "(^|, )$name( |,|$)" <<<"$depends" || fail "Depends ($depends) lacks $name"
  done
  while read -r name op version; do
    [ -n "$op" ] || continue
    installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || { fail "$name is not installed here"; continue; }
    dpkg --compare-versions "$installed" "$op" "$version" || fail "$name $installed is not $op $version"
  done < <(tr ',' '\n' <<<"$depends" | sed -E 's/^ *([^ ]+) \(([<>=]+) ([^)]+)\) *$/\1 \2 \3/')

  local root=$work/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" && touch "$root/var/lib/dpkg/status"
  dpkg --root="$root" --log=/dev/null --force-depends --install "$deb" >"$work/dpkg" 2>&1 ||
    fail "dpkg --install: $(cat "$work/dpkg")"
  dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' mudpinwheel | grep -q "install ok installed" ||
    fail "the package is not installed in the throwaway root"
  grep -v '/$' "$work/contents" >"$work/files"
  while read -r file; do [ -f "$root$file" ] || fail "$file is not in the throwaway root"; done <"$work/files"
  "$root/usr/games/mudpinwheel-record" --version >/dev/null || fail "the unpacked recorder does not run"
  grep -qx "Exec=/usr/games/mudpinwheel --pictures /usr/share/mudpinwheel" "$root/usr/share/applications/mudpinwheel.desktop" ||
    fail "the package's desktop entry is '$(grep '^Exec' "$root/usr/share/applications/mudpinwheel.desktop")'"
  dpkg --root="$root" --log=/dev/null --remove mudpinwheel >"$work/dpkg" 2>&1 || fail "dpkg --remove: $(cat "$work/dpkg")"
  while read -r file; do [ ! -e "$root$file" ] || fail "dpkg --remove left $file"; done <"$work/files"
  finish
}

case ${1:-} in
  install) case_install ;;
  version-*) case_version "${1#version-}" ;;
  recorder-show) case_recorder_show ;;
  desktop-entry) case_desktop_entry ;;
  icons) case_icons ;;
  manual-pages) case_manual_pages ;;
  completion) case_completion ;;
  window) case_window ;;
  uninstall) case_uninstall ;;
  package) case_package ;;
  *) echo "usage: $0 CASE (see the script's head)" >&2; exit 2 ;;
esac
