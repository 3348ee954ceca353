#!/bin/bash
# The programs' --help, their manual pages and the README say the same of
# what users look up in each: the exit statuses of the program's own, the
# name of a partial video, and what the inspector shows.
# Usage: docs_agree.sh SOURCE_DIR WINDOW RECORDER MAKE_PICTURES
. "$(dirname "$0")/../support/harness.sh"
source_dir=$1
declare -A programs=([mudpinwheel]=$2 [mudpinwheel-record]=$3 [make-pictures]=$4)
need groff

# The page as text, each paragraph on one line.
page() { groff -man -Tutf8 -P-cbou -rLL=2000n "$source_dir/data/man/$1.6.in" 2>/dev/null; }
# The statuses of the programs' own, as a sorted list, among the words read.
own_statuses() { grep -oE '\b(1|64|65|66|70|73)\b' | sort -un | tr '\n' ' '; }
# The numbers that head the entries of the page's EXIT STATUS section.
page_statuses() { page "$1" | sed -n '/^EXIT STATUS/,/^[A-Z]/p' | grep -E '^ {7}[0-9]' | own_statuses; }
# The numbers in the --help's "Exit status:" paragraph.
help_statuses() { "${programs[$1]}" --help | sed -n '/^Exit status:/,/^[A-Z][a-z]*:$/p' | own_statuses; }
# The same in the README's prose, where a status stands as a word of its
# own (not the 66 of 486dx2-66); the window's 1 is given beside its item.
readme_statuses() {
  grep -oE '(^|[ (])(64|65|66|70|73)([^-0-9x]|$)' | grep -oE '[0-9]+' | sort -un | tr '\n' ' '
}
# The README's words on a program: its item under Executables, or for
# make-pictures its section.
readme_part() {
  case $1 in
    mudpinwheel) sed -n '/^- `build\/bin\/mudpinwheel` /,/^- `build\/bin\//p' "$source_dir/README.md" ;;
    mudpinwheel-record) sed -n '/^- `build\/bin\/mudpinwheel-record` /,/^$/p' "$source_dir/README.md" ;;
    make-pictures) sed -n '/^## Your own pictures/,/^## [^Y]/p' "$source_dir/README.md" ;;
  esac
}

for program in mudpinwheel mudpinwheel-record make-pictures; do
  help=$(help_statuses "$program")
  [ -n "$help" ] || fail "$program --help names no exit status"
  [ "$(page_statuses "$program")" = "$help" ] ||
    fail "$program: the manual page's statuses '$(page_statuses "$program")', not --help's '$help'"
  readme=$(readme_part "$program" | readme_statuses)
  [ "$readme" = "${help#1 }" ] || fail "$program: the README's statuses '$readme', not --help's '${help#1 }'"
done

# The partial video's name: one spelling everywhere.
partial='NAME\.partial[^ ,;)`]*\.EXT'
said=$("${programs[mudpinwheel-record]}" --help | grep -oE "$partial" | sort -u)
[ "$(echo "$said" | wc -l)" = 1 ] && [ -n "$said" ] || fail "--help names the partial video as '$said'"
for text in "$(page mudpinwheel-record)" "$(cat "$source_dir/README.md" "$source_dir"/docs/*.md)"; do
  others=$(echo "$text" | grep -oE "$partial" | sort -u | grep -vxF "$said")
  [ -z "$others" ] || fail "the partial video is also named $others, not $said"
done

# The inspector's lines, named in the page's and the README's Tab entries.
inspector_page=$(page mudpinwheel | grep -E '^ {7}Tab ')
inspector_readme=$(grep -E '^\| Tab \|' "$source_dir/README.md")
for item in scene retrace 'virtual time' 'video mode' 'DAC' '08h and 09h' 'register 13h' 'PC (--pc)' '256 DAC colours'; do
  grep -qF "$item" <<<"$inspector_page" || fail "the manual page's Tab entry does not name the inspector's $item"
  grep -qF "$item" <<<"${inspector_readme//\`/}" || fail "the README's Tab entry does not name the inspector's $item"
done

finish
