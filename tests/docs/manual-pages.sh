#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages the build made: man reads them without a warning, they have the sections a
# manual page has, and every option the program's --help-all lists has its entry in the page.
# usage: manual-pages.sh TEXT_DIR PROGRAM...   (TEXT_DIR holds NAME.1 and NAME.1.gz of each)
set -euo pipefail
texts=${1:?usage: manual-pages.sh TEXT_DIR PROGRAM...}
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is not installed (package man-db; scripts/install-deps.sh installs it)"
export LC_ALL=C.UTF-8 MANWIDTH=100 ASAN_OPTIONS=detect_leaks=0

for program in "$@"; do
  name=$(basename "$program")
  page="$texts/$name.1"
  [ -f "$page" ] || fail "no manual page $page"
  cmp -s "$page" <(gzip -dc "$page.gz") || fail "$page.gz is not $page compressed"

  # As lintian reads it: man's own warnings, and groff's.
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed: $warnings"
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  # The page as man shows it, with minus signs and quotes as typed.
  text=$(man -l "$page" 2>/dev/null | sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g; s/\xe2\x80\x99/'"'"'/g')

  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$name(1) has no $section section"
  done
  grep -qE "^ +$name - [a-z]" <<<"$text" || fail "$name(1): the NAME section is not 'name - what it does'"

  # Each option of --help-all: "  -o, --output <OUT>", or "  -style NAME" for those passed on.
  help=$("$program" --help-all) || fail "$name --help-all failed"
  options=$(sed -n 's/^  \(-[^ ].*\)$/\1/p' <<<"$help" | sed 's/  .*//; s/ <[^>]*>//g; s/ [A-Z][^ ]*$//' | tr -d ',' | tr ' ' '\n')
  count=0
  for option in $options; do
    # An entry starts its line (indented), the option alone or followed by another name or value.
    grep -qE "^ +([^ ]+, )*$option(,| |$)" <<<"$text" || fail "$name(1) has no entry for $option, which --help lists"
    count=$((count + 1))
  done
  [ "$count" -gt 3 ] || fail "found only $count options in $name --help-all: $help"
  echo "$name(1): every section, an entry for each of $count option names of --help-all"
done
