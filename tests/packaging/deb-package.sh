#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build directory with CPack, checks its control fields and
# contents, unpacks it into a temporary root and draws a figure with the unpacked velquin-render.
# The package is built from whatever build directory is given (under ctest: the test build), and
# left in BUILD_DIR/test-package for lintian.sh.
set -euo pipefail
build=${1:?usage: deb-package.sh BUILD_DIR SOURCE_DIR [CPACK]}
source=${2:?usage: deb-package.sh BUILD_DIR SOURCE_DIR [CPACK]}
cpack=${3:-cpack}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$build/test-package"
rm -rf "$out"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
rm -rf "$out/_CPack_Packages"
debs=("$out"/velquin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velquin_*.deb, got: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velquin ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
names=$(sed 's/([^)]*)//g; s/,/ /g' <<<"$depends" | tr -s ' ' '\n')
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 qt6-image-formats-plugins \
         libqcustomplot2.1-qt6 libpng16-16 libstdc++6 libc6; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
# Every package named in Depends exists on this system (the names are Debian 12's).
for p in $names; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    fail "Depends names $p, which is not an installed package here"
done

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/velquin ./usr/bin/velquin-render ./usr/share/applications/velquin.desktop \
         ./usr/share/metainfo/velquin.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/velquin.png \
         ./usr/share/icons/hicolor/16x16/apps/velquin.png ./usr/share/doc/velquin/copyright \
         ./usr/share/doc/velquin/changelog.gz ./usr/share/man/man1/velquin.1.gz \
         ./usr/share/man/man1/velquin-render.1.gz ./usr/share/bash-completion/completions/velquin \
         ./usr/share/bash-completion/completions/velquin-render; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done

dpkg-deb -x "$deb" "$work/root"
# The changelog's newest entry is this version.
changelog=$(gzip -dc "$work/root/usr/share/doc/velquin/changelog.gz" | head -1)
[ "$changelog" = "velquin ($(field Version)) unstable; urgency=medium" ] ||
  fail "the changelog starts '$changelog', not with version $(field Version)"
# The copyright file is machine-readable and names the licence of the whole.
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/velquin/copyright" || fail "the copyright file is not in the DEP-5 format"
for page in velquin velquin-render; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^OPTIONS" ||
    fail "man -l cannot read the packaged $page(1)"
  bash -c 'source "$1" && complete -p "$2" >/dev/null' _ "$work/root/usr/share/bash-completion/completions/$page" \
    "$page" || fail "the packaged completion of $page does not load"
done
out="$work/figure.png"
"$work/root/usr/bin/velquin-render" "$source/examples/example-two-phases.txt" -o "$out"
[ -s "$out" ] || fail "velquin-render from the package wrote no image"
size=$(identify -format '%wx%h' "$out")
[ "$size" = 1000x600 ] || fail "the image is $size, expected 1000x600"
# TIFF comes from an image format plugin that the package depends on.
"$work/root/usr/bin/velquin-render" "$source/examples/example-two-phases.txt" -o "$work/figure.tif" --dpi 300
tiff=$(identify -format '%m %wx%h %x %C' "$work/figure.tif")
[ "$tiff" = "TIFF 3000x1800 300 LZW" ] || fail "the TIFF is '$tiff', expected 'TIFF 3000x1800 300 LZW'"
echo "deb package: $(basename "$deb"), Depends: $depends; copyright, changelog, manual pages and completions in" \
  "place; unpacked velquin-render drew a $size figure"
