#!/bin/sh
# Configures the native build in BUILD_DIR unless its cache already holds
# every NAME=VALUE given, so that a build made with the tests keeps them when
# a target that does not need them comes by. A new build is generated for
# Ninja (when installed: `make check` installs nothing), and leaves out the
# tests and benchmarks unless told otherwise.
# Usage: configure.sh BUILD_DIR [NAME=VALUE...]
set -eu
build=$1
shift
settings=""
for setting in "$@"; do settings="$settings -D$setting"; done
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=""
  if command -v ninja >/dev/null; then generator="-G Ninja"; fi
  exec cmake -S . -B "$build" $generator -DBUILD_TESTING=OFF -DMUD_BENCHMARKS=OFF $settings
fi
for setting in "$@"; do
  grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$build/CMakeCache.txt" || exec cmake -S . -B "$build" $settings
done
