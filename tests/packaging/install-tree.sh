#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` of a build directory into a temporary prefix: the programs, the desktop
# entry, the icon at every size and the AppStream metadata land where desktops look for them,
# the manual pages where man looks and the bash completions where bash-completion looks, and the
# installed tree passes the desktop and AppStream checkers.
set -euo pipefail
build=${1:?usage: install-tree.sh BUILD_DIR [CMAKE]}
cmake=${2:-cmake}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$root/usr" >/dev/null

for f in bin/velquin bin/velquin-render; do
  [ -x "$root/usr/$f" ] || fail "$f is not installed as a program"
done
for name in velquin velquin-render; do
  [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "no manual page $name(1)"
  [ -f "$root/usr/share/bash-completion/completions/$name" ] || fail "no bash completion for $name"
done
for size in 16 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/velquin.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(identify -format '%wx%h' "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

desktop="$root/usr/share/applications/velquin.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop"
# The entry's command and icon name must be what the package installs.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_cmd%% *}" ] || fail "Exec=$exec_cmd names no installed program"
# Open With passes the chosen files only to a command that takes them.
case " $exec_cmd " in *" %F "* | *" %f "*) ;; *) fail "Exec=$exec_cmd takes no files" ;; esac
[ "$(sed -n 's/^Icon=//p' "$desktop")" = velquin ] || fail "Icon= is not velquin"

metainfo="$root/usr/share/metainfo/velquin.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata"
appstreamcli validate --no-net "$metainfo"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "the metadata launches '$launchable', which is not installed"
echo "install tree: programs, manual pages, completions, desktop entry, 7 icon sizes and metadata in place and valid"
