#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion the build made for both programs: each script loads in a plain bash and
# registers its function, which offers every option --help lists, the words of --preset,
# --legend and --series as the programs name them, and files by their extension.
# usage: bash-completion.sh COMPLETION_DIR VELQUIN_RENDER VELQUIN
set -euo pipefail
dir=$(cd "${1:?usage: bash-completion.sh COMPLETION_DIR VELQUIN_RENDER VELQUIN}" && pwd)
render=${2:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS=detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in velquin-render velquin; do
  [ -f "$dir/$name" ] || fail "no completion script $dir/$name"
  registered=$(bash -c 'source "$1" && complete -p "$2"' _ "$dir/$name" "$name") ||
    fail "bash cannot load $dir/$name"
  [ "$registered" = "complete -F _${name//-/_} $name" ] || fail "$name is registered as: $registered"
done

# What the completion offers with the cursor at the last of WORDS, sorted, one a line; run in
# FOLDER (default: the work folder).
offers() {
  local name=$1 folder=$2
  shift 2
  (cd "$folder" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "_${COMP_WORDS[0]//-/_}"; printf "%s\n" "${COMPREPLY[@]}"' _ "$dir/$name" "$name" "$@") | sort
}
# The same words, sorted, one a line.
lines() { printf '%s\n' "$@" | sort; }
expect() {
  local what=$1 got=$2 wanted=$3
  [ "$got" = "$wanted" ] || fail "$what offers:
$got
expected:
$wanted"
}

# The presets, as --list-presets names them (a name starts its line).
presets=$("$render" --list-presets | sed -n 's/^\([a-z][-a-z0-9]*\) .*/\1/p' | sort)
[ "$(wc -l <<<"$presets")" -ge 2 ] || fail "--list-presets names too few presets: $presets"
expect "--preset" "$(offers velquin-render "$work" --preset '')" "$presets"
expect "--preset=" "$(offers velquin-render "$work" --preset = '')" "$presets"
expect "--preset=iucr" "$(offers velquin-render "$work" --preset = iucr)" "$(grep '^iucr' <<<"$presets")"

# The legend's places, as --help lists them: "Where the legend goes: auto, upper-right, ...".
legend=$("$render" --help | tr -s ' \n' ' ' | sed -n 's/.*Where the legend goes: \([a-z, -]*\) (default.*/\1/p' |
  tr -d ' ' | tr ',' '\n' | sort)
[ "$(wc -l <<<"$legend")" -ge 3 ] || fail "found no legend words in --help: $legend"
expect "--legend" "$(offers velquin-render "$work" --legend '')" "$legend"
expect "--legend up" "$(offers velquin-render "$work" pattern.txt --legend up)" "$(grep '^up' <<<"$legend")"

# Every option --help lists, and none it does not.
options=$("$render" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//; s/ <[^>]*>//g' | tr -d ',' |
  tr ' ' '\n' | grep '^--' | sort)
got=$(offers velquin-render "$work" --)
expect "velquin-render --" "$got" "$options"
expect "--leg" "$(offers velquin-render "$work" --leg)" "$(grep '^--leg' <<<"$options")"
# An option that takes a number or a text offers nothing, not files.
touch "$work/pattern.txt"
expect "--dpi" "$(offers velquin-render "$work" --dpi '')" ""

# Files by extension, in any letter case, and folders to reach them.
mkdir -p "$work/figures"
touch "$work/a.png" "$work/b.PDF" "$work/c.txt" "$work/paper.ini" "$work/fig.velquin"
expect "-o" "$(offers velquin-render "$work" pattern.txt -o '')" "$(lines a.png b.PDF figures)"
expect "--output=" "$(offers velquin-render "$work" pattern.txt --output = '')" "$(lines a.png b.PDF figures)"
expect "--style" "$(offers velquin-render "$work" pattern.txt --style '')" "$(lines figures paper.ini)"
expect "--save-project" "$(offers velquin-render "$work" pattern.txt --save-project '')" "$(lines figures fig.velquin)"
expect "a pattern" "$(offers velquin-render "$work" '')" \
  "$(lines a.png b.PDF c.txt fig.velquin figures paper.ini pattern.txt)"

# The window: --series takes the kinds of series, and Qt's options go with one dash.
expect "velquin --series" "$(offers velquin "$work" --series '')" "$(lines map waterfall)"
expect "velquin -sty" "$(offers velquin "$work" -sty)" "$(lines -style -stylesheet)"
expect "velquin a project" "$(offers velquin "$work" fig.)" "fig.velquin"
echo "completion: both scripts load; --preset offers $(wc -l <<<"$presets") presets, --legend $(wc -l <<<"$legend") places, velquin-render -- $(wc -l <<<"$options") options"
