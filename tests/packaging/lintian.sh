#!/usr/bin/env bash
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
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $build/test-package (packaging.deb-package makes it)" >&2; exit 1; }
# --fail-on error,warning: any error or warning fails; the report names each tag.
if ! report=$(lintian --fail-on error,warning --no-tag-display-limit "${debs[0]}" 2>&1); then
  echo "FAIL: lintian $(basename "${debs[0]}"):" >&2
  echo "$report" >&2
  exit 1
fi
echo "lintian $(basename "${debs[0]}"): no error, no warning${report:+ ($report)}"
