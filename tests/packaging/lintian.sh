#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian on the Debian package that deb-package.sh left in BUILD_DIR/test-package: no error and
# no warning. Without lintian (scripts/install-deps.sh installs it) the test is skipped (77) and
# says so.
set -euo pipefail
build=${1:?usage: lintian.sh BUILD_DIR}
if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed, so the package was not checked; scripts/install-deps.sh installs it"
  exit 77
fi
debs=("$build"/test-package/velquin_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package in $build/test-package (packaging.deb-package makes it)" >&2; exit 1; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# --fail-on error,warning: any error or warning fails; lintian names each on stdout.
if ! tags=$(lintian --fail-on error,warning --no-tag-display-limit "$deb" 2>"$errors"); then
  echo "FAIL: lintian $(basename "$deb"):" >&2
  printf '%s\n' "$tags" >&2
  cat "$errors" >&2
  exit 1
fi
echo "lintian $(basename "$deb"): no error, no warning"
