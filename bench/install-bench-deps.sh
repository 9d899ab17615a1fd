#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the benchmarks need beyond the build: the program's own packages, numpy and
# matplotlib for the reference scripts, and GNU time. Idempotent: when everything is present it
# only checks and returns.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
extra=()
for p in python3-numpy python3-matplotlib time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || extra+=("$p")
done
if [ ${#extra[@]} -gt 0 ]; then
  echo "Installing missing packages: ${extra[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${extra[@]}"
fi
