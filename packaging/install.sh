#!/bin/sh
# `make install`: the build's install rules into $DESTDIR$PREFIX, noting in
# RECORD every file installed (CMake's install_manifest.txt, with DESTDIR) and
# every folder made for them, so that uninstall.sh can take exactly those away.
# A RECORD already there is added to.
# Usage: [DESTDIR=DIR] install.sh BUILD_DIR PREFIX RECORD
set -eu
build=$1 prefix=${2%/} record=$3 dest=${DESTDIR:-}
dest=${dest%/}
# Folders may be ours up to the top of DESTDIR or, without one, of the prefix.
top=${dest:-$prefix}
existing=$(mktemp)
trap 'rm -f "$existing" "$record.new"' EXIT
if [ -d "$top" ]; then find "$top" -type d >"$existing"; fi

cmake --install "$build" --prefix "$prefix"

{
  [ -f "$record" ] && cat "$record"
  while read -r file || [ -n "$file" ]; do  # the manifest's last line has no newline
    echo "$dest$file"
    dir=$(dirname "$dest$file")
    while [ "${dir#"$top"/}" != "$dir" ] && ! grep -qxF "$dir" "$existing"; do
      echo "$dir/"
      dir=$(dirname "$dir")
    done
  done <"$build/install_manifest.txt"
} | sort -u >"$record.new"
mv "$record.new" "$record"
