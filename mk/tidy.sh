#!/bin/sh
# clang-tidy with the checks of .clang-tidy, on the compile commands of
# BUILD_DIR: every source of the tree, or with --changed those the branch
# changed since it left main (origin/main in a clone), uncommitted changes
# included; on main itself, those of its last commit.
# Usage: tidy.sh BUILD_DIR [--changed]
set -eu
# The files of the build's units, each with a command of its own.
database=$1/tidy
python3 "$(dirname "$0")/tidy_database.py" "$1" "$database"
if [ "${2:-}" != --changed ]; then exec run-clang-tidy -quiet -p "$database"; fi
base=$(git merge-base HEAD origin/main 2>/dev/null || git merge-base HEAD main 2>/dev/null || true)
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
  base=$(git rev-parse -q --verify HEAD~1 || true)
fi
[ -n "$base" ] || { echo "no earlier commit to compare with"; exit 0; }
# As patterns for run-clang-tidy, which matches them against the database's paths.
files=$(git diff --name-only --diff-filter=d "$base" -- '*.cpp' | sort -u | sed "s|\.|\\\\.|g; s|^|^$PWD/|; s|\$|\$|")
[ -n "$files" ] || { echo "no C++ source changed since $(git rev-parse --short "$base")"; exit 0; }
echo "$(echo "$files" | wc -l) C++ sources changed since $(git rev-parse --short "$base")"
exec run-clang-tidy -quiet -p "$database" $files
