#!/bin/sh
# Configures the native build in BUILD_DIR unless its cache already holds
# every NAME=VALUE given, so that a build made with the tests keeps them when
# a target that does not need them comes by. A new build is generated for
# Ninja (when installed: `make check` installs nothing), and leaves out the
# tests and benchmarks unless told otherwise. A VALUE may hold spaces.
# Usage: configure.sh BUILD_DIR [NAME=VALUE...]
set -eu
build=$1
shift
cache=$build/CMakeCache.txt
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
up_to_date=false
[ ! -f "$cache" ] || up_to_date=true
for setting; do
  $up_to_date && [ "$(cached "${setting%%=*}")" != "${setting#*=}" ] && up_to_date=false
  set -- "$@" "-D$setting"
  shift
done
$up_to_date && exit 0
[ ! -f "$cache" ] || exec cmake -S . -B "$build" "$@"
generator=""
if command -v ninja >/dev/null; then generator="-G Ninja"; fi
exec cmake -S . -B "$build" $generator -DBUILD_TESTING=OFF -DMUD_BENCHMARKS=OFF "$@"
